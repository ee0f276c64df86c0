// SPDX-License-Identifier: MIT
#include "soak.h"

#include "controls/spin_button.h"
#include "heap_in_use.h"
#include "reach.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTextDocumentFragment>
#include <QThread>
#include <QWindow>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace {

long rss_kb()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The keys the controls and the window handle, and a few they don't.
constexpr Qt::Key keys[]
    = { Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown,
          Qt::Key_Return, Qt::Key_Enter, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Asterisk, Qt::Key_Tab,
          Qt::Key_Escape, Qt::Key_Menu, Qt::Key_Left, Qt::Key_Right, Qt::Key_Space, Qt::Key_A };

// The access letters of the command menu and its submenu, but F: "Fechar" ends the program, so
// it is chosen less often.
constexpr Qt::Key letters[] = { Qt::Key_E, Qt::Key_M, Qt::Key_C, Qt::Key_Z, Qt::Key_A, Qt::Key_S };

constexpr int max_steps_in_modal = 12;

// Menus that answer at once: a submenu opens as soon as the pointer is on its item and a chosen
// item runs without flashing first. With Qt's delays, what a menu shows would depend on the
// clock, and a seed would not replay the same run.
class SteadyMenus : public QProxyStyle {
public:
    explicit SteadyMenus(const QString& base)
        : QProxyStyle(QStyleFactory::create(base))
    {
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returned) const override
    {
        switch (hint) {
        case SH_Menu_SubMenuPopupDelay:
        case SH_Menu_SloppySubMenus:
        case SH_Menu_FlashTriggeredItem:
        case SH_Menu_FadeOutOnHide:
            return 0;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returned);
        }
    }
};

} // namespace

Soak::Soak(quint64 seed, double failure_rate)
    : rng_(seed)
    , failure_rng_(seed ^ 0x9e3779b97f4a7c15ULL)
    , failure_rate_(failure_rate)
{
    const cartivo::SubjectTree tree;
    for (int node = 0; node < int(tree.nodes().size()); ++node) {
        const auto range = cartivo::resolve(tree.full_path(node));
        if (range && range->first != 0)
            ranges_.insert({ range->first, range->last });
    }
    QApplication::setStyle(new SteadyMenus(QApplication::style()->name()));
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
    // Each start of the program makes new palettes, so the style's scroll-bar pictures get new
    // keys and Qt's pixmap cache fills towards its 10 MiB limit; kept small, it leaves only the
    // keys that Qt 6.4 keeps (per_start_bytes).
    QPixmapCache::setCacheLimit(pixmap_cache_kb);
    qApp->installEventFilter(this);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (w_ && !setting_clipboard_)
            copies_.append(Copy { QGuiApplication::clipboard()->text(), w_->memo()->text(),
                w_->memo()->textCursor().selection().toPlainText() });
    });
    connect(&watcher_, &QTimer::timeout, this, &Soak::watch);
    watcher_.start(0);
    start();
}

Soak::~Soak()
{
    qApp->removeEventFilter(this);
    watcher_.stop();
    w_.reset();
}

// ---------------------------------------------------------------------------------------------
// The program

void Soak::start()
{
    cartivo::MessageBrowser::Loader loader;
    if (failure_rate_ > 0) {
        loader = [this](cartivo::MessageId id) {
            if (std::uniform_real_distribution<double>(0, 1)(failure_rng_) < failure_rate_) {
                ++figures_.failures;
                throw std::runtime_error("a load that fails on purpose");
            }
            return cartivo::load(id);
        };
    }
    w_ = std::make_unique<Windows>(loader);
    picks_ = 0;
    lagging_ = false;
    ended_ = false;
    connect(w_->outline(), &Outline::click, this, [this] { ++picks_; });
    controls_.clear();
    for (QWidget* child : form()->findChildren<QWidget*>()) {
        if (!child->isWindow() && child->isVisible())
            controls_ << child;
    }
    top_levels_at_start_ = int(QApplication::topLevelWidgets().size());
    menus_at_start_ = figures_.menus;
}

// Closing the main window ends the program; the soak then starts it again.
void Soak::end_of_program()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible())
            fail(QString("%1 \"%2\" stays on screen after the main window closed")
                     .arg(top->metaObject()->className(), top->objectName()));
    }
    ++figures_.restarts;
    note("  the main window closed, so the program starts again");
    // The hand lets go of what it held, over a program that is no more.
    for (Qt::MouseButton b : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton }) {
        if (sent_down_ & b)
            QTest::mouseRelease(form_window(), b, {}, QPoint(-1, -1));
    }
    for (QWidget* popup = QApplication::activePopupWidget(); popup;
         popup = QApplication::activePopupWidget())
        popup->close();
    sent_down_ = held_ = Qt::NoButton;
    pending_ = {};
    w_.reset();
    settle();
    start();
}

QWindow* Soak::form_window() const
{
    return form()->windowHandle();
}

SpinButton* Soak::spin() const
{
    return component<SpinButton>(form(), "SpinButton1");
}

Soak::State Soak::state() const
{
    const auto& b = w_->form->browser();
    return { w_->memo()->text(), w_->status(), b.mensagem_inicial(), b.mensagem_atual(),
        b.mensagem_final() };
}

// ---------------------------------------------------------------------------------------------
// The hand

QPoint Soak::point_in(QRect r)
{
    if (r.isEmpty())
        return r.topLeft();
    return { r.left() + pick(r.width()), r.top() + pick(r.height()) };
}

// "Fechar" ends the program, so it is aimed at less often than the other controls.
QWidget* Soak::any_control()
{
    if (controls_.isEmpty())
        return form();
    QWidget* control = controls_[pick(int(controls_.size()))];
    while (control->objectName() == "Panel2" && !chance(0.05))
        control = controls_[pick(int(controls_.size()))];
    return control;
}

QPoint Soak::window_point(QWidget* widget, QPoint local) const
{
    return widget->window()->mapFromGlobal(widget->mapToGlobal(local));
}

void Soak::press(QWindow* window, QPoint at, Qt::MouseButton button)
{
    if (ended_)
        return;
    held_ |= button;
    sent_down_ |= button;
    QTest::mousePress(window, button, {}, at);
}

void Soak::release(QWindow* window, QPoint at, Qt::MouseButton button)
{
    if (ended_)
        return;
    held_ &= ~Qt::MouseButtons(button);
    sent_down_ &= ~Qt::MouseButtons(button);
    QTest::mouseRelease(window, button, {}, at);
}

void Soak::click(QWindow* window, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    if (ended_)
        return;
    QPointer<QWindow> target(window);
    held_ |= button;
    sent_down_ |= button;
    QTest::mousePress(window, button, mods, at);
    held_ &= ~Qt::MouseButtons(button);
    if (ended_)
        return;
    sent_down_ &= ~Qt::MouseButtons(button);
    QTest::mouseRelease(target ? target.data() : form_window(), button, mods, at);
}

void Soak::key(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (ended_)
        return;
    QTest::keyClick(window, key, modifiers);
}

// Keys go to the open popup, else to the active window. When a popup or the dialog closes, the
// offscreen platform leaves the activation with it; a desktop gives it back to the main window,
// so the soak does that here.
QWindow* Soak::key_window()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->windowHandle();
    give_activation_back();
    return QGuiApplication::focusWindow() ? QGuiApplication::focusWindow() : form_window();
}

void Soak::give_activation_back()
{
    if (!QApplication::activePopupWidget() && !QApplication::activeModalWidget()
        && QApplication::activeWindow() != form() && form()->isVisible()
        && !form()->isMinimized()) {
        form()->activateWindow();
        settle();
    }
}

void Soak::settle()
{
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// As the event loop runs while the user does nothing; QTest::qWait sleeps in 10 ms steps.
void Soak::wait(int ms)
{
    QElapsedTimer waited;
    waited.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (waited.elapsed() < ms);
}

// ---------------------------------------------------------------------------------------------
// The opening

bool Soak::unreached(Kind kind) const
{
    return figures_.gestures <= opening_limit && figures_.kinds[kind] == 0;
}

// The main window's own gestures first, then the help and the menus, inside which the steps go
// for their own kinds (those that close the window last), and the close box, which starts the
// program again, at the end.
Soak::Kind Soak::opening_aim() const
{
    constexpr Kind order[] = { ClickSomewhere, DoubleClickSomewhere, PressReleaseElsewhere,
        ClickRow, DoubleClickRow, ClickArrow, HoldArrow, HoldArrowPastRepeat, Key, CtrlC,
        ClickCopiar, Wait, Help, ModalMovingKey, ModalClick, ModalDoubleClick, ModalCopy,
        BlockedClick, BlockedKey, ModalOk, ModalClosingKey, ModalCloseBox, ReleaseOnModal,
        ReleaseOnBlocked, HoldAcrossModal, MenuButton, MenuMove, MenuLetter, MenuEnter, MenuItem,
        MenuEscape, MenuClickOutside, RightClickMenu, Minimise, Restore, CloseBox };
    static_assert(std::size(order) == kind_count, "every kind has its place in the opening");
    for (Kind kind : order) {
        if (unreached(kind))
            return kind;
    }
    return kind_count;
}

void Soak::opening_gesture()
{
    aim_ = opening_aim();
    // A menu left open would take the keys meant for the window.
    if (QWidget* popup = QApplication::activePopupWidget(); popup && popup->windowHandle()) {
        reached(MenuEscape);
        note("  Escape in a menu left open");
        key(popup->windowHandle(), Qt::Key_Escape);
        return;
    }
    switch (aim_) {
    case ClickSomewhere:
        click_somewhere();
        break;
    case DoubleClickSomewhere:
        double_click_somewhere();
        break;
    case PressReleaseElsewhere:
        press_and_release_elsewhere();
        break;
    case ClickRow:
    case DoubleClickRow:
        click_row();
        break;
    case ClickArrow:
        click_arrow();
        break;
    case HoldArrow:
    case HoldArrowPastRepeat:
        hold_arrow();
        break;
    case Key:
        press_a_key();
        break;
    case CtrlC:
    case ClickCopiar:
        copy();
        break;
    case Wait:
        reached(Wait);
        note("wait 5 ms");
        wait(5);
        break;
    case HoldAcrossModal:
    case ReleaseOnModal:
    case ReleaseOnBlocked:
        hold_across_modal();
        break;
    case MenuButton:
        open_menu_with_button();
        break;
    case MenuEscape:
    case MenuLetter:
    case MenuItem:
    case MenuMove:
    case MenuEnter:
    case MenuClickOutside:
        // From the keyboard, so that no held button keeps the steps inside to keys.
        reached(Key);
        note("key Menu");
        key(key_window(), Qt::Key_Menu);
        break;
    case RightClickMenu:
        right_click_menu();
        break;
    case Minimise:
    case Restore:
        minimise_and_restore();
        break;
    case CloseBox:
        reached(CloseBox);
        note("close box of the main window");
        form()->close();
        break;
    default: // a step in a modal window
        open_help();
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Gestures on the main window

void Soak::gesture()
{
    if (form()->isMinimized()) {
        reached(Restore);
        note("restore from the taskbar");
        form()->showNormal();
        form()->activateWindow();
        return;
    }
    give_activation_back();
    if (opening_aim() != kind_count) {
        opening_gesture();
        return;
    }
    aim_ = kind_count;
    const int r = pick(1000);
    if (r < 158)
        click_somewhere();
    else if (r < 300)
        click_row();
    else if (r < 420)
        click_arrow();
    else if (r < 480)
        double_click_somewhere();
    else if (r < 540)
        press_and_release_elsewhere();
    else if (r < 800)
        press_a_key();
    else if (r < 840)
        copy();
    else if (r < 865)
        open_help();
    else if (r < 905)
        open_menu_with_button();
    else if (r < 955)
        right_click_menu();
    else if (r < 975)
        hold_across_modal();
    else if (r < 983)
        hold_arrow();
    else if (r < 989)
        minimise_and_restore();
    else if (r < 990 && chance(0.3)) {
        // A click on the close box while a popup is open only closes the popup.
        reached(CloseBox);
        note("close box of the main window");
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        else
            form()->close();
    } else if (r < 993) {
        const int ms = pick(20);
        reached(Wait);
        note(QString("wait %1 ms").arg(ms));
        wait(ms);
    } else {
        click_arrow();
    }
}

void Soak::click_somewhere()
{
    QWidget* target = chance(0.4) ? form() : any_control();
    const QPoint at = window_point(target, point_in(target->rect()));
    const int b = pick(100);
    const Qt::MouseButton button
        = b < 80 ? Qt::LeftButton : (b < 92 ? Qt::RightButton : Qt::MiddleButton);
    const Qt::KeyboardModifiers mods
        = chance(0.05) ? (chance(0.5) ? Qt::ShiftModifier : Qt::ControlModifier) : Qt::NoModifier;
    reached(ClickSomewhere);
    note(QString("click %1 at (%2, %3) on %4")
             .arg(int(button))
             .arg(at.x())
             .arg(at.y())
             .arg(target->objectName()));
    click(form_window(), at, button, mods);
}

void Soak::double_click_somewhere()
{
    QWidget* target = chance(0.3) ? form() : any_control();
    const QPoint at = window_point(target, point_in(target->rect()));
    reached(DoubleClickSomewhere);
    note(QString("double click at (%1, %2) on %3")
             .arg(at.x())
             .arg(at.y())
             .arg(target->objectName()));
    const Qt::MouseButton button = chance(0.9) ? Qt::LeftButton : Qt::RightButton;
    held_ |= button;
    QTest::mouseDClick(form_window(), button, {}, at);
    held_ &= ~Qt::MouseButtons(button);
}

void Soak::press_and_release_elsewhere()
{
    QWidget* target = any_control();
    const QPoint from = window_point(target, point_in(target->rect()));
    QPoint to = point_in(form()->rect());
    if (chance(0.3)) // past the window's edge
        to = chance(0.5) ? QPoint(-1 - pick(40), to.y())
                         : QPoint(to.x(), form()->height() + pick(40));
    const Qt::MouseButton button = chance(0.8) ? Qt::LeftButton : Qt::RightButton;
    reached(PressReleaseElsewhere);
    note(QString("press %1 at (%2, %3) on %4, release at (%5, %6)")
             .arg(int(button))
             .arg(from.x())
             .arg(from.y())
             .arg(target->objectName())
             .arg(to.x())
             .arg(to.y()));
    press(form_window(), from, button);
    if (chance(0.5))
        QTest::mouseMove(form_window(), to);
    release(form_window(), to, button);
}

void Soak::click_row()
{
    Outline* outline = w_->outline();
    QList<int> on_screen;
    for (int node : outline->rows()) {
        if (outline->rowRect(node).intersects(outline->viewport()->rect()))
            on_screen << node;
    }
    if (on_screen.isEmpty())
        return;
    const int node = on_screen[pick(int(on_screen.size()))];
    const QRect row = outline->rowRect(node).intersected(outline->viewport()->rect());
    const QPoint at = window_point(outline->viewport(), point_in(row));
    const QString path = from_ansi(outline->lines().full_path(node));
    if (aiming(DoubleClickRow) || (!aiming(ClickRow) && chance(0.2))) {
        reached(DoubleClickRow);
        note("double click row " + path);
        held_ |= Qt::LeftButton;
        QTest::mouseDClick(form_window(), Qt::LeftButton, {}, at);
        held_ &= ~Qt::MouseButtons(Qt::LeftButton);
    } else {
        reached(ClickRow);
        note("click row " + path);
        click(form_window(), at, Qt::LeftButton);
    }
}

void Soak::click_arrow()
{
    const auto half = chance(0.5) ? SpinButton::Upper : SpinButton::Lower;
    const QPoint at = window_point(spin(), point_in(reach::half_rect(spin(), half)));
    const Qt::MouseButton button = chance(0.9) ? Qt::LeftButton : Qt::RightButton;
    reached(ClickArrow);
    note(QString("click %1 on the %2 arrow")
             .arg(int(button))
             .arg(half == SpinButton::Upper ? "upper" : "lower"));
    click(form_window(), at, button);
}

// Held on an arrow: the message steps one way only, within the subject.
void Soak::hold_arrow()
{
    const auto half = chance(0.5) ? SpinButton::Upper : SpinButton::Lower;
    const QRect rect = reach::half_rect(spin(), half);
    const QPoint at = window_point(spin(), point_in(rect));
    const bool past_repeat = aiming(HoldArrowPastRepeat) || (!aiming(HoldArrow) && chance(0.05));
    const int ms = past_repeat ? 420 + pick(300) : pick(15);
    reached(ms < SpinButton::first_repeat_ms ? HoldArrow : HoldArrowPastRepeat);
    note(QString("hold the %1 arrow %2 ms")
             .arg(half == SpinButton::Upper ? "upper" : "lower")
             .arg(ms));
    const State before = state();
    const bool popup_open = QApplication::activePopupWidget(); // the press then closes it
    press(form_window(), at, Qt::LeftButton);
    if (chance(0.15)) {
        QTest::mouseMove(form_window(), window_point(spin(), QPoint(rect.center().x(), -10)));
        wait(ms / 2);
        if (chance(0.5))
            QTest::mouseMove(form_window(), at);
        wait(ms / 2);
    } else {
        wait(ms);
    }
    release(form_window(), chance(0.75) ? at : point_in(form()->rect()), Qt::LeftButton);
    settle();
    const State after = state();
    const bool within = after.inicial == before.inicial && after.final_ == before.final_
        && (half == SpinButton::Lower ? after.atual >= before.atual : after.atual <= before.atual);
    if (!popup_open && figures_.failures == failures_at_gesture_ && !within)
        fail(QString("holding the arrow moved %1..%2 at %3 to %4..%5 at %6")
                 .arg(before.inicial)
                 .arg(before.final_)
                 .arg(before.atual)
                 .arg(after.inicial)
                 .arg(after.final_)
                 .arg(after.atual));
}

// A press on a control, then a modal window opens while the button is still down; the button
// is released while it is up, or after it has closed.
void Soak::hold_across_modal()
{
    ++figures_.holds_across_modal;
    QWidget* target;
    QPoint local;
    const int t = pick(100);
    if (t < 45) {
        target = spin();
        local = point_in(
            reach::half_rect(spin(), chance(0.5) ? SpinButton::Upper : SpinButton::Lower));
    } else if (t < 65) {
        target = component(form(), "PanelCopia");
        local = point_in(target->rect());
    } else if (t < 67) {
        target = component(form(), "Panel2");
        local = point_in(target->rect());
    } else if (t < 85) {
        target = w_->outline()->viewport();
        local = point_in(target->rect());
    } else {
        target = any_control();
        local = point_in(target->rect());
    }
    const QPoint at = window_point(target, local);
    // The opening opens the help, in which the held press is released.
    const bool aimed
        = aiming(HoldAcrossModal) || aiming(ReleaseOnModal) || aiming(ReleaseOnBlocked);
    const int o = aimed ? 0 : pick(100);
    const bool help = o < 60;
    const QString opener
        = help ? "F1" : (o < 80 ? "Menu key" : (o < 90 ? "Shift+F10" : "middle press on Menu"));
    pending_ = { Qt::LeftButton, form_window(), at, aimed || chance(0.6), false };
    pending_.on_modal
        = aiming(ReleaseOnModal) || (!aiming(ReleaseOnBlocked) && pending_.in_modal && chance(0.5));
    if (!pending_.in_modal && chance(0.3))
        pending_.at = point_in(form()->rect());
    const bool release_on_press_point = !pending_.in_modal && pending_.at == at;
    reached(HoldAcrossModal);
    note(QString("press on %1 at (%2, %3), %4 while held, release %5")
             .arg(target->objectName())
             .arg(at.x())
             .arg(at.y())
             .arg(opener)
             .arg(pending_.in_modal
                     ? (pending_.on_modal ? "on the modal window" : "on the blocked window")
                     : QString("after it at (%1, %2)").arg(pending_.at.x()).arg(pending_.at.y())));
    const State before = state();
    const bool popup_open = QApplication::activePopupWidget();
    const int menus_before = figures_.menus;
    press(form_window(), at, Qt::LeftButton);
    const bool press_opened_menu = figures_.menus != menus_before; // the press was on "Menu"
    if (o < 60)
        key(form_window(), Qt::Key_F1);
    else if (o < 80)
        key(form_window(), Qt::Key_Menu);
    else if (o < 90)
        key(form_window(), Qt::Key_F10, Qt::ShiftModifier);
    else {
        const QPoint menu_button = window_point(component(form(), "Panel5"), QPoint(10, 10));
        press(form_window(), menu_button, Qt::MiddleButton);
        release(form_window(), menu_button, Qt::MiddleButton);
    }
    const bool released_in_modal = pending_.button == Qt::NoButton;
    release_pending();
    if (chance(0.05)) // long enough for an arrow that wrongly kept its press to step
        wait(120);
    settle();
    // A press lost to a modal window is no click; the help changes nothing. A release after
    // the window closed, back on the same point, may still count as the control's click.
    if (help && !popup_open && !press_opened_menu && figures_.failures == failures_at_gesture_
        && !release_on_press_point && state() != before)
        fail(QString("a press held across the help (released %1) changed the message from %2 to %3")
                 .arg(released_in_modal ? "while it was up" : "after it closed")
                 .arg(before.atual)
                 .arg(state().atual));
}

void Soak::press_a_key()
{
    QWindow* window = key_window();
    const int k = pick(int(std::size(keys)) + 2);
    if (k == int(std::size(keys))) {
        reached(Key);
        note("key Shift+F10");
        key(window, Qt::Key_F10, Qt::ShiftModifier);
    } else if (k == int(std::size(keys)) + 1) {
        reached(Key);
        note("key Shift+Tab");
        key(window, Qt::Key_Backtab, Qt::ShiftModifier);
    } else {
        reached(Key);
        note(QString("key %1").arg(QKeySequence(keys[k]).toString()));
        key(window, keys[k]);
    }
}

// Ctrl+C or "Copiar": the clipboard then holds the message on show, or what it held before
// when nothing is on show.
void Soak::copy()
{
    if (QApplication::activePopupWidget()) {
        press_a_key();
        return;
    }
    const QString before = QString("soak %1").arg(figures_.gestures);
    setting_clipboard_ = true;
    QGuiApplication::clipboard()->setText(before);
    setting_clipboard_ = false;
    const State shown = state();
    if (aiming(CtrlC) || (!aiming(ClickCopiar) && chance(0.6))) {
        reached(CtrlC);
        note("Ctrl+C");
        key(key_window(), Qt::Key_C, Qt::ControlModifier);
    } else {
        QWidget* copia = component(form(), "PanelCopia");
        reached(ClickCopiar);
        note("click Copiar");
        click(form_window(), window_point(copia, point_in(copia->rect())), Qt::LeftButton);
    }
    settle();
    if (figures_.failures != failures_at_gesture_)
        return;
    ++figures_.copies_checked;
    const QString expected = shown.memo.isEmpty() ? before : shown.memo;
    if (QGuiApplication::clipboard()->text() != expected)
        fail(QString("after a copy with message %1 on show the clipboard holds \"%2\"")
                 .arg(shown.atual)
                 .arg(QGuiApplication::clipboard()->text()));
}

void Soak::open_help()
{
    reached(Help);
    note("F1");
    const State before = state();
    const bool popup_open = QApplication::activePopupWidget();
    key(key_window(), Qt::Key_F1);
    settle();
    if (!popup_open && figures_.failures == failures_at_gesture_ && state() != before)
        fail("the help changed the message on show");
}

void Soak::open_menu_with_button()
{
    QWidget* button = component(form(), "Panel5");
    const QPoint at = window_point(button, point_in(button->rect()));
    const int b = aim_ != kind_count ? 0 : pick(3);
    const Qt::MouseButton mouse
        = b == 0 ? Qt::LeftButton : (b == 1 ? Qt::RightButton : Qt::MiddleButton);
    reached(MenuButton);
    note(QString("press %1 on Menu").arg(int(mouse)));
    press(form_window(), at, mouse);
    release(form_window(), chance(0.8) ? at : point_in(form()->rect()), mouse);
}

void Soak::right_click_menu()
{
    QWidget* target = chance(0.3) ? form() : any_control();
    const QPoint at = window_point(target, point_in(target->rect()));
    reached(RightClickMenu);
    note(QString("right click at (%1, %2) on %3, then in the menu")
             .arg(at.x())
             .arg(at.y())
             .arg(target->objectName()));
    click(form_window(), at, Qt::RightButton);
    for (int steps = pick(4); steps > 0; --steps) {
        if (QWidget* popup = QApplication::activePopupWidget())
            step_in_popup(popup);
    }
}

void Soak::minimise_and_restore()
{
    reached(Minimise);
    note("Ctrl+M");
    const State before = state();
    const bool popup_open = QApplication::activePopupWidget();
    key(key_window(), Qt::Key_M, Qt::ControlModifier);
    settle();
    if ((aiming(Restore) || chance(0.5)) && form()->isMinimized()) {
        reached(Restore);
        note("restore from the taskbar");
        form()->showNormal();
        form()->activateWindow();
        settle();
        if (!popup_open && figures_.failures == failures_at_gesture_ && state() != before)
            fail("minimise and restore changed the message on show");
        if (form()->size() != QSize(586, 309))
            fail("the window came back at another size");
    }
}

// ---------------------------------------------------------------------------------------------
// Inside modal loops: a timer that never blocks posts one step at a time, so that a step that
// opens a further loop gets its own steps inside that one.

void Soak::watch()
{
    if (tick_pending_ || QThread::currentThread()->loopLevel() <= base_level_)
        return;
    tick_pending_ = true;
    QTimer::singleShot(0, this, &Soak::tick);
}

void Soak::tick()
{
    tick_pending_ = false;
    if (QThread::currentThread()->loopLevel() <= base_level_)
        return;
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* modal = popup ? popup : QApplication::activeModalWidget();
    if (!modal) {
        if (!idle_in_modal_.isValid())
            idle_in_modal_.start();
        else if (idle_in_modal_.elapsed() > 10000)
            qFatal("gesture %d: a modal loop has run for 10 s with nothing on show\n%s",
                figures_.gestures, qPrintable(lastGestures()));
        return;
    }
    idle_in_modal_.invalidate();
    if (!failure_.isEmpty() || ended_ || ++steps_in_modal_ > max_steps_in_modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    if (pending_.button != Qt::NoButton && pending_.in_modal)
        release_pending_in_modal(modal);
    else if (popup)
        step_in_popup(popup);
    else
        step_in_modal(modal);
}

void Soak::step_in_popup(QWidget* popup)
{
    auto* menu = qobject_cast<QMenu*>(popup);
    QWindow* window = popup->windowHandle();
    if (!menu || !window) {
        popup->close();
        return;
    }
    // The text areas' and scroll bars' own menus: what they copy is the user's selection.
    if (menu->objectName() != "PopupMenu1" && menu->objectName() != "Ajuda1")
        selection_copy_ = true;
    QList<QAction*> actions;
    for (QAction* action : menu->actions()) {
        if (action->isVisible() && !action->isSeparator())
            actions << action;
    }
    const QString where = menu->objectName().isEmpty() ? "a toolkit menu" : menu->objectName();
    // A hand that holds a button down can still type, but not click again.
    constexpr int keys_only[] = { 0, 1, 3, 4 };
    // In the opening: the steps that leave the menu open first.
    constexpr std::pair<Kind, int> opening[] = { { MenuMove, 3 }, { MenuLetter, 1 },
        { MenuEnter, 4 }, { MenuItem, 2 }, { MenuEscape, 0 }, { MenuClickOutside, 5 } };
    int step = held_ != Qt::NoButton ? keys_only[pick(4)] : pick(6);
    for (const auto& [kind, number] : opening) {
        if (unreached(kind) && (held_ == Qt::NoButton || std::ranges::count(keys_only, number))) {
            step = number;
            break;
        }
    }
    switch (step) {
    case 0:
        reached(MenuEscape);
        note("  Escape in " + where);
        key(window, Qt::Key_Escape);
        break;
    case 1: {
        const Qt::Key letter = chance(0.01) ? Qt::Key_F : letters[pick(int(std::size(letters)))];
        reached(MenuLetter);
        note(QString("  letter %1 in %2").arg(QKeySequence(letter).toString(), where));
        key(window, letter);
        break;
    }
    case 2:
        if (!actions.isEmpty()) {
            QAction* action = actions[pick(int(actions.size()))];
            while (action->objectName() == "Fechar1" && !chance(0.02))
                action = actions[pick(int(actions.size()))];
            reached(MenuItem);
            note(QString("  click \"%1\" in %2").arg(action->text(), where));
            click(window, point_in(menu->actionGeometry(action)), Qt::LeftButton);
        }
        break;
    case 3: {
        constexpr Qt::Key moves[]
            = { Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End };
        const Qt::Key move = moves[pick(int(std::size(moves)))];
        reached(MenuMove);
        note(QString("  key %1 in %2").arg(QKeySequence(move).toString(), where));
        key(window, move);
        break;
    }
    case 4:
        reached(MenuEnter);
        note("  Enter in " + where);
        key(window, chance(0.5) ? Qt::Key_Return : Qt::Key_Space);
        break;
    default: {
        const QPoint at = point_in(form()->rect());
        reached(MenuClickOutside);
        note(QString("  click outside %1 at (%2, %3)").arg(where).arg(at.x()).arg(at.y()));
        click(form_window(), at, chance(0.8) ? Qt::LeftButton : Qt::RightButton);
        break;
    }
    }
}

void Soak::step_in_modal(QWidget* modal)
{
    QWindow* window = modal->windowHandle();
    if (!window) {
        modal->close();
        return;
    }
    auto* box = qobject_cast<QMessageBox*>(modal);
    QAbstractButton* ok
        = box ? box->buttons().value(0) : modal->findChild<QAbstractButton*>("OKButton");
    const QString where = box ? "the erro box" : modal->objectName();
    constexpr int keys_only[] = { 2, 4, 8, 10 };
    // In the opening: the steps that leave the window open first.
    constexpr std::pair<Kind, int> opening[] = { { ModalMovingKey, 4 }, { ModalClick, 5 },
        { ModalDoubleClick, 7 }, { ModalCopy, 8 }, { BlockedClick, 9 }, { BlockedKey, 10 },
        { ModalOk, 0 }, { ModalClosingKey, 2 }, { ModalCloseBox, 3 } };
    int step = held_ != Qt::NoButton ? keys_only[pick(4)] : pick(12);
    for (const auto& [kind, number] : opening) {
        if (unreached(kind) && (held_ == Qt::NoButton || std::ranges::count(keys_only, number))) {
            step = number;
            break;
        }
    }
    switch (step) {
    case 0:
    case 1:
        if (ok) {
            reached(ModalOk);
            note("  click OK in " + where);
            click(window, window_point(ok, point_in(ok->rect())), Qt::LeftButton);
        }
        break;
    case 2: {
        constexpr Qt::Key closing[]
            = { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape };
        const Qt::Key k = closing[pick(int(std::size(closing)))];
        reached(ModalClosingKey);
        note(QString("  key %1 in %2").arg(QKeySequence(k).toString(), where));
        key(window, k);
        break;
    }
    case 3:
        reached(ModalCloseBox);
        note("  close box of " + where);
        modal->close();
        break;
    case 4: {
        constexpr Qt::Key moving[]
            = { Qt::Key_Tab, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_F1 };
        const Qt::Key k = moving[pick(int(std::size(moving)))];
        reached(ModalMovingKey);
        note(QString("  key %1 in %2").arg(QKeySequence(k).toString(), where));
        key(window, k);
        break;
    }
    case 5:
    case 6: {
        const QPoint at = point_in(modal->rect());
        const bool right = chance(0.3);
        reached(ModalClick);
        note(QString("  %1 click at (%2, %3) in %4")
                 .arg(right ? "right" : "left")
                 .arg(at.x())
                 .arg(at.y())
                 .arg(where));
        if (right)
            selection_copy_ = true; // the help text's own menu may copy a selection
        click(window, at, right ? Qt::RightButton : Qt::LeftButton);
        break;
    }
    case 7: {
        const QPoint at = point_in(modal->rect());
        reached(ModalDoubleClick);
        note(QString("  double click at (%1, %2) in %3").arg(at.x()).arg(at.y()).arg(where));
        held_ |= Qt::LeftButton;
        QTest::mouseDClick(window, Qt::LeftButton, {}, at);
        held_ &= ~Qt::MouseButtons(Qt::LeftButton);
        break;
    }
    case 8:
        reached(ModalCopy);
        note("  Ctrl+C in " + where);
        selection_copy_ = true;
        key(window, Qt::Key_C, Qt::ControlModifier);
        break;
    case 9: {
        const QPoint at = point_in(form()->rect());
        reached(BlockedClick);
        note(QString("  click the blocked main window at (%1, %2)").arg(at.x()).arg(at.y()));
        click(form_window(), at, Qt::LeftButton);
        break;
    }
    default: {
        const Qt::Key k = keys[pick(int(std::size(keys)))];
        reached(BlockedKey);
        note(QString("  key %1 at the blocked main window").arg(QKeySequence(k).toString()));
        key(form_window(), k);
        break;
    }
    }
}

void Soak::release_pending_in_modal(QWidget* modal)
{
    const Release r = std::exchange(pending_, {});
    if (r.on_modal && modal->windowHandle()) {
        reached(ReleaseOnModal);
        note("  release on " + modal->objectName());
        release(modal->windowHandle(), point_in(modal->rect()), r.button);
    } else {
        reached(ReleaseOnBlocked);
        note("  release on the blocked main window");
        release(r.window ? r.window.data() : form_window(), r.at, r.button);
    }
}

void Soak::release_pending()
{
    if (pending_.button == Qt::NoButton)
        return;
    const Release r = std::exchange(pending_, {});
    release(r.window ? r.window.data() : form_window(), r.at, r.button);
}

// ---------------------------------------------------------------------------------------------
// The checks

void Soak::note(const QString& gesture)
{
    log_ << QString("#%1 %2").arg(figures_.gestures).arg(gesture);
    while (log_.size() > (trace_ ? 100000 : 40))
        log_.removeFirst();
}

void Soak::fail(const QString& what)
{
    if (failure_.isEmpty())
        failure_ = QString("gesture %1: %2").arg(figures_.gestures).arg(what);
}

bool Soak::eventFilter(QObject* watched, QEvent* event)
{
    // From the main window's close on, the program has ended: the rest of the gesture is lost.
    if (event->type() == QEvent::Close && w_ && watched == form())
        ended_ = true;
    if (event->type() == QEvent::Show && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow() && w_) {
        auto* window = static_cast<QWidget*>(watched);
        if (auto* box = qobject_cast<QMessageBox*>(window)) {
            ++figures_.boxes;
            if (box->text() != "erro" || box->windowTitle() != "Cartivo")
                fail(QString("a message box \"%1\" titled \"%2\"")
                         .arg(box->text(), box->windowTitle()));
        } else if (qobject_cast<QMenu*>(window)) {
            ++figures_.menus;
        } else if (window == w_->dialog) {
            ++figures_.dialogs;
        }
        // Shown only now; it is not visible yet.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (w_)
                    check_windows(false);
            },
            Qt::QueuedConnection);
    }
    return false;
}

void Soak::check()
{
    if (!form()->isVisible()) {
        end_of_program();
        return;
    }
    check_windows(true);

    const int new_failures = figures_.failures - failures_at_gesture_;
    const int new_boxes = figures_.boxes - boxes_at_gesture_;
    if (failure_rate_ == 0 && new_boxes > 0)
        fail("an \"erro\" box appeared");
    if (new_failures > 0 && new_boxes == 0)
        fail(QString("%1 failed loads and no \"erro\" box").arg(new_failures));
    if (new_boxes > new_failures)
        fail(QString("%1 \"erro\" boxes for %2 failed loads").arg(new_boxes).arg(new_failures));
    if (new_failures > 0)
        lagging_ = true;

    check_browser();

    const QString help = component<Memo>(w_->dialog, "Memo1")->text();
    for (const auto& [copied, shown, selected] : std::as_const(copies_)) {
        // The message area's own menu copies what the user selected in it.
        if (!copied.isEmpty() && copied == selected)
            continue;
        // What the user selected in the message or the help, or the text of the "erro" box,
        // which Qt's message box copies on Ctrl+C.
        if (selection_copy_ && !copied.isEmpty()
            && (shown.contains(copied) || help.contains(copied) || copied == "erro"))
            continue;
        if (shown.isEmpty() || copied != shown)
            fail(QString("the clipboard got \"%1\" while \"%2\" was on show").arg(copied, shown));
    }
    copies_.clear();

    check_presses();
    if (figures_.gestures % 1000 == 0)
        check_memory();
}

void Soak::check_windows(bool at_rest)
{
    int forms = 0, dialogs = 0, boxes = 0, menus = 0, submenus = 0, toolkit_menus = 0;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget* top : tops) {
        if (!top->isVisible())
            continue;
        if (top == form())
            ++forms;
        else if (top == w_->dialog)
            ++dialogs;
        else if (qobject_cast<QMessageBox*>(top))
            ++boxes;
        else if (top->objectName() == "PopupMenu1")
            ++menus;
        else if (top->objectName() == "Ajuda1")
            ++submenus;
        else if (qobject_cast<QMenu*>(top))
            ++toolkit_menus;
        else
            fail(QString("a stray window: %1 \"%2\" titled \"%3\"")
                     .arg(top->metaObject()->className(), top->objectName(), top->windowTitle()));
    }
    if (forms > 1 || dialogs > 1 || boxes > 1 || menus > 1 || submenus > 1 || toolkit_menus > 1)
        fail(QString("two of a kind on screen: %1 main, %2 dialogs, %3 boxes, %4 menus, %5 "
                     "submenus, %6 toolkit menus")
                 .arg(forms)
                 .arg(dialogs)
                 .arg(boxes)
                 .arg(menus)
                 .arg(submenus)
                 .arg(toolkit_menus));
    if (at_rest && (dialogs || boxes))
        fail("a modal window is still up after its loop ended");
    if (int(tops.size()) > top_levels_at_start_ + 3)
        fail(QString("top-level widgets pile up: %1, %2 at start")
                 .arg(tops.size())
                 .arg(top_levels_at_start_));
}

void Soak::check_browser()
{
    const State s = state();
    const bool idle = s.inicial == 0 && s.atual == 0 && s.final_ == 0;
    if (!idle
        && !(ranges_.count({ s.inicial, s.final_ }) && s.inicial <= s.atual && s.atual <= s.final_))
        fail(QString("the browser holds %1 <= %2 <= %3").arg(s.inicial).arg(s.atual).arg(s.final_));
    if (s.memo != message(s.atual))
        fail(QString("the message area shows \"%1\" for message %2").arg(s.memo).arg(s.atual));

    const Outline* outline = w_->outline();
    const int highlighted = outline->selectedItem();
    if (picks_ == 0) {
        if (s.status != "F1 = Ajuda" || !idle || highlighted != 0)
            fail(QString("before any pick the status line reads \"%1\", the browser holds %2 and "
                         "\"%3\" is highlighted")
                     .arg(s.status)
                     .arg(s.atual)
                     .arg(from_ansi(outline->lines().full_path(highlighted))));
        return;
    }
    const std::string path = outline->lines().full_path(highlighted);
    if (s.status != " " + from_ansi(path))
        fail(QString("the status line reads \"%1\" with \"%2\" highlighted")
                 .arg(s.status, from_ansi(path)));
    const auto range = cartivo::resolve(path);
    const bool belongs = range && range->first == s.inicial && range->last == s.final_;
    if (belongs)
        lagging_ = false;
    else if (!lagging_)
        fail(QString("the browser reads %1..%2 with \"%3\" highlighted")
                 .arg(s.inicial)
                 .arg(s.final_)
                 .arg(from_ansi(path)));
}

void Soak::check_presses()
{
    if (held_ != Qt::NoButton)
        return;
    for (auto half : { SpinButton::Upper, SpinButton::Lower }) {
        if (reach::half_shows_press(spin(), half))
            fail(QString("the %1 arrow shows a press that no button holds")
                     .arg(half == SpinButton::Upper ? "upper" : "lower"));
    }
    for (const char* name : { "PanelCopia", "Panel5", "Panel2" }) {
        if (reach::panel_shows_press(component(form(), name)))
            fail(QString("%1 shows a press that no button holds").arg(name));
    }
    if (component<QAbstractButton>(w_->dialog, "OKButton")->isDown())
        fail("OK shows a press that no button holds");
    for (QWidget* window : { static_cast<QWidget*>(form()), static_cast<QWidget*>(w_->dialog) }) {
        if (reach::text_area_scrolls(component(window, "Memo1")))
            fail(QString("%1's text scrolls on with no button held").arg(window->objectName()));
    }
}

// Resident memory, and the heap in use, which the allocator's own keeping does not blur.
void Soak::check_memory()
{
    const long rss = rss_kb();
    const long heap = long(heap_in_use() / 1024);
    figures_.rss_peak_kb = std::max(figures_.rss_peak_kb, rss);
    if (figures_.gestures < warm_up_ || trace_) // a trace keeps every gesture's note
        return;
    if (figures_.rss_base_kb == 0) {
        figures_.rss_base_kb = rss;
        figures_.heap_base_kb = heap;
        figures_.menus_at_rss_base = figures_.menus;
        figures_.restarts_at_rss_base = figures_.restarts;
        return;
    }
    figures_.heap_end_kb = heap;
    figures_.memory_checked = true;
    const long starts = figures_.restarts - figures_.restarts_at_rss_base;
    const long menus = figures_.menus - std::max(figures_.menus_at_rss_base, menus_at_start_);
    const long qt_kb = (starts * per_start_bytes + menus * per_menu_bytes) / 1024;
    if (heap > figures_.heap_base_kb + heap_slack_kb + qt_kb)
        fail(QString("the heap grew from %1 kB to %2 kB (bound %3 kB)")
                 .arg(figures_.heap_base_kb)
                 .arg(heap)
                 .arg(figures_.heap_base_kb + heap_slack_kb + qt_kb));
#if !defined(CARTIVO_HEAP_FROM_SANITIZER) // the sanitizer's quarantine stays resident
    if (rss > figures_.rss_base_kb + rss_slack_kb + qt_kb)
        fail(QString("resident memory grew from %1 kB to %2 kB (bound %3 kB)")
                 .arg(figures_.rss_base_kb)
                 .arg(rss)
                 .arg(figures_.rss_base_kb + rss_slack_kb + qt_kb));
#endif
}

// ---------------------------------------------------------------------------------------------

const char* Soak::name(Kind kind)
{
    static constexpr const char* names[kind_count] = { "click somewhere", "double click somewhere",
        "press and release elsewhere", "click a row", "double click a row", "click an arrow",
        "hold an arrow", "hold an arrow past its first repeat", "hold across a modal window",
        "a key", "Ctrl+C", "click Copiar", "F1", "press on Menu", "right click for the menu",
        "Ctrl+M", "restore", "close box", "wait", "Escape in a menu", "a letter in a menu",
        "click a menu item", "move in a menu", "Enter in a menu", "click outside a menu",
        "OK in a modal window", "a closing key in a modal window", "close box of a modal window",
        "a moving key in a modal window", "click in a modal window",
        "double click in a modal window", "Ctrl+C in a modal window", "click the blocked window",
        "a key at the blocked window", "release a held press on the modal window",
        "release a held press on the blocked window" };
    return names[kind];
}

QString Soak::run(int count, int warm_up, double seconds)
{
    base_level_ = QThread::currentThread()->loopLevel();
    warm_up_ = warm_up;
    clock_.start();
    for (int n = 1; n <= count && failure_.isEmpty(); ++n) {
        if (seconds > 0 && clock_.elapsed() >= seconds * 1000) {
            figures_.out_of_time = true;
            break;
        }
        figures_.gestures = n;
        failures_at_gesture_ = figures_.failures;
        boxes_at_gesture_ = figures_.boxes;
        // A text area's own menu left open may still copy the user's selection.
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        selection_copy_
            = popup && popup->objectName() != "PopupMenu1" && popup->objectName() != "Ajuda1";
        steps_in_modal_ = 0;
        // Between gestures nothing may change by itself.
        const State before = state();
        settle();
        if (held_ == Qt::NoButton && figures_.failures == failures_at_gesture_ && state() != before)
            fail(QString("the message changed from %1 to %2 with no gesture")
                     .arg(before.atual)
                     .arg(state().atual));
        gesture();
        settle();
        if (trace_)
            note(QString("  then \"%1\", \"%2\" highlighted, browser %3 <= %4 <= %5")
                     .arg(w_->status(),
                         from_ansi(w_->outline()->lines().full_path(w_->outline()->selectedItem())))
                     .arg(w_->form->browser().mensagem_inicial())
                     .arg(w_->form->browser().mensagem_atual())
                     .arg(w_->form->browser().mensagem_final()));
        check();
    }
    if (failure_.isEmpty() && figures_.gestures % 1000 != 0)
        check_memory();
    figures_.seconds = double(clock_.elapsed()) / 1000;
    figures_.rss_end_kb = rss_kb();
    return failure_;
}
