// SPDX-License-Identifier: MIT
// The controls under the windows: presses lost to modal windows, the order of the "Menu"
// button's restore and its command, colours that follow the scheme, and Qt's own texts in
// Portuguese.

#include "window_driver.h"
#include "three_levels.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>
#include <stdexcept>

namespace {

QPalette dark_palette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Base, QColor(0x18, 0x18, 0x18));
    for (auto role : { QPalette::WindowText, QPalette::ButtonText, QPalette::Text })
        dark.setColor(role, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Highlight, QColor(0x30, 0x50, 0xa0));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Dark, QColor(0x10, 0x10, 0x10));
    return dark;
}

// The painted pixel that stands out most from `face`: the core of the glyphs' strokes.
double text_contrast(const QImage& image, const QColor& face)
{
    double best = 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, contrast(image.pixelColor(x, y), face));
    }
    return best;
}

// A point on the message area's text, before its character number `position`.
QPoint text_point(Memo* memo, int position)
{
    QTextCursor cursor(memo->document());
    cursor.setPosition(position);
    return memo->viewport()->mapTo(memo, memo->cursorRect(cursor).center() + QPoint(1, 0));
}

QPoint window_point(QWidget* widget, QPoint local)
{
    return widget->mapTo(widget->window(), local);
}

// A drag back onto a button whose press has ended, with the mouse button still down, then the
// release: neither may press it again.
void drag_back_and_release(QAbstractButton* button)
{
    const QPoint centre = button->rect().center();
    QMouseEvent drag(QEvent::MouseMove, centre, button->mapToGlobal(centre), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &drag);
    QVERIFY(!button->isDown());
    QTest::mouseRelease(button, Qt::LeftButton);
}

QList<QAbstractEventDispatcher::TimerInfo> timers(QObject* object)
{
    return QAbstractEventDispatcher::instance()->registeredTimers(object);
}

} // namespace

class TestControls : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;
    QPalette original_;

    bool choose(const QList<Qt::Key>& keys) { return w->chooseFromMenuButton(keys); }

private slots:
    void initTestCase() { original_ = QApplication::palette(); }
    void init() { w = std::make_unique<Windows>(); }
    void cleanup()
    {
        w.reset();
        QApplication::setPalette(original_);
        QCoreApplication::processEvents();
        QGuiApplication::clipboard()->clear();
    }

    // A press held while a dialog or a menu opens never sees its release: no click may follow
    // it, then or later, and the pressed look goes.
    void pressLostToAModalWindowIsNoClick_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("opener");
        for (const char* control : { "arrow", "Copiar" }) {
            QTest::newRow(qPrintable(QString(control) + ", help dialog"))
                << control << int(Qt::Key_F1);
            QTest::newRow(qPrintable(QString(control) + ", menu")) << control << int(Qt::Key_Menu);
        }
    }
    void pressLostToAModalWindowIsNoClick()
    {
        QFETCH(QString, control);
        QFETCH(int, opener);
        pick(w->outline(), "Pensamentos \\ Diversos");
        QGuiApplication::clipboard()->setText("antes");
        QAbstractButton* pressed = control == "arrow"
            ? static_cast<QAbstractButton*>(w->spin()->button(SpinButton::Lower))
            : w->button("PanelCopia");
        QSignalSpy clicks(pressed, &QAbstractButton::clicked);
        QTest::mousePress(pressed, Qt::LeftButton);

        const bool dialog = opener == Qt::Key_F1;
        ModalDriver driver(dialog ? ModalDriver::Dialog : ModalDriver::Menu, [&](QWidget* shown) {
            // The release goes to the window on top, never to the control.
            if (dialog)
                QTest::mouseRelease(shown, Qt::LeftButton);
            QTest::qWait(2 * SpinButton::first_repeat_ms);
            QTest::keyClick(shown, Qt::Key_Escape);
        });
        QTest::keyClick(w->outline(), Qt::Key(opener));
        QVERIFY(driver.seen());
        QTest::qWait(2 * SpinButton::first_repeat_ms);
        QCOMPARE(clicks.count(), 0);
        QVERIFY(!pressed->isDown());
        QCOMPARE(w->memo()->text(), message(2001));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("antes"));
        QCOMPARE(color_name(w->button("PanelCopia")->color()), QString("clBtnFace"));
        QCOMPARE(color_name(w->button("PanelCopia")->fontColor()), QString("clBlack"));

        // Nor does a drag back onto it with the button down, or a stray release afterwards.
        drag_back_and_release(pressed);
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(w->memo()->text(), message(2001));
    }

    // Nor does a press on an arrow whose control loses the focus or is hidden while it is held.
    void pressEndsWithFocusLossOrHiding_data()
    {
        QTest::addColumn<bool>("hide");
        QTest::newRow("focus lost") << false;
        QTest::newRow("hidden") << true;
    }
    void pressEndsWithFocusLossOrHiding()
    {
        QFETCH(bool, hide);
        pick(w->outline(), "Pensamentos \\ Diversos");
        QAbstractButton* lower = w->spin()->button(SpinButton::Lower);
        QSignalSpy clicks(lower, &QAbstractButton::clicked);
        QTest::mousePress(lower, Qt::LeftButton);
        if (hide) {
            w->spin()->hide();
            w->spin()->show();
        } else {
            w->outline()->setFocus(Qt::TabFocusReason);
        }
        QTest::qWait(2 * SpinButton::first_repeat_ms);
        QCOMPARE(clicks.count(), 0);
        QVERIFY(!lower->isDown());
        drag_back_and_release(lower);
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(w->memo()->text(), message(2001));
    }

    // A press on a row moves the highlight at once; when a dialog or a menu takes its release,
    // the highlight goes back to the subject picked, which the status line still names.
    void pressOnARowLostToAModalWindowMovesNothing_data()
    {
        QTest::addColumn<int>("opener");
        QTest::newRow("help dialog") << int(Qt::Key_F1);
        QTest::newRow("menu") << int(Qt::Key_Menu);
    }
    void pressOnARowLostToAModalWindowMovesNothing()
    {
        QFETCH(int, opener);
        Outline* outline = w->outline();
        click_row(outline, "Ano Novo");
        QSignalSpy clicks(outline, &Outline::click);
        QTest::mousePress(outline->viewport(), Qt::LeftButton, {},
            row_point(outline, node_of(outline, "Casamento")));
        QCOMPARE(outline->selectedItem(), node_of(outline, "Casamento"));
        ModalDriver driver(opener == Qt::Key_F1 ? ModalDriver::Dialog : ModalDriver::Menu,
            [](QWidget* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
        QTest::keyClick(outline, Qt::Key(opener));
        QVERIFY(driver.seen());
        QTest::mouseRelease(outline->viewport(), Qt::LeftButton, {},
            row_point(outline, node_of(outline, "Casamento")));
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(outline->selectedItem(), node_of(outline, "Ano Novo"));
        QCOMPARE(w->status(), QString(" Ano Novo"));
        QCOMPARE(w->memo()->text(), message(501));
    }

    // The message area drags no text: a press on the selection, after "Copiar" selected it all,
    // starts a new selection, and the release that ends it reaches the area.
    void pressOnTheSelectionSelectsAnew()
    {
        pick(w->outline(), "Pensamentos \\ Diversos");
        QTest::mouseClick(w->button("PanelCopia"), Qt::LeftButton);
        Memo* memo = w->memo();
        QCOMPARE(memo->textCursor().selectedText(), message(2001));
        const QPoint from = text_point(memo, 2);
        const QPoint to = text_point(memo, 14);
        QWindow* window = w->form->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, window_point(memo, from));
        QTest::mouseMove(window, window_point(memo, to));
        QTest::mouseRelease(window, Qt::LeftButton, {}, window_point(memo, to));
        QCOMPARE(memo->textCursor().selectionStart(), memo->cursorForPosition(from).position());
        QCOMPARE(memo->textCursor().selectionEnd(), memo->cursorForPosition(to).position());

        // The next click's release reaches its control, however long the press lasts. Under
        // load the press may outlast the first repeat's delay, so each step is counted.
        const QPoint lower
            = window_point(w->spin(), w->spin()->halfRect(SpinButton::Lower).center());
        QSignalSpy steps(w->spin()->button(SpinButton::Lower), &QAbstractButton::clicked);
        QTest::mousePress(window, Qt::LeftButton, {}, lower);
        QTest::qWait(SpinButton::first_repeat_ms / 2);
        QTest::mouseRelease(window, Qt::LeftButton, {}, lower);
        QVERIFY(!w->spin()->button(SpinButton::Lower)->isDown());
        QVERIFY(steps.count() >= 1);
        QCOMPARE(memo->text(), message(std::min(2001 + int(steps.count()), 2009)));
    }

    // A selection dragged past the message area's edge scrolls from a timer until its release.
    // When a dialog or a menu takes that release, the scrolling ends with it.
    void selectionDragLostToAModalWindowEnds_data()
    {
        pressOnARowLostToAModalWindowMovesNothing_data();
    }
    void selectionDragLostToAModalWindowEnds()
    {
        QFETCH(int, opener);
        pick(w->outline(), "Pensamentos \\ Diversos");
        Memo* memo = w->memo();
        QWindow* window = w->form->windowHandle();
        const QPoint below = window_point(memo, QPoint(40, memo->viewport()->height() + 20));
        QTest::mousePress(window, Qt::LeftButton, {}, window_point(memo, text_point(memo, 2)));
        QTest::mouseMove(window, below);
        QVERIFY(!timers(memo).isEmpty()); // Qt's own scrolling has begun
        ModalDriver driver(
            opener == Qt::Key_F1 ? ModalDriver::Dialog : ModalDriver::Menu, [&](QWidget* shown) {
                QTest::mouseRelease(shown->windowHandle(), Qt::LeftButton);
                QTest::keyClick(shown->windowHandle(), Qt::Key_Escape);
            });
        QTest::keyClick(window, Qt::Key(opener));
        QVERIFY(driver.seen());
        QTRY_VERIFY(timers(memo).isEmpty());
        const QString selected = memo->textCursor().selectedText();
        QTest::mouseMove(window, below + QPoint(0, 30));
        QTest::qWait(300);
        QCOMPARE(memo->textCursor().selectedText(), selected);
    }

    // A double click whose first click did not pick the row (it only closed a menu, or the row
    // scrolled under the pointer) picks it, and opens the group.
    void doubleClickOnARowNotPickedPicksIt()
    {
        Outline* outline = w->outline();
        QSignalSpy clicks(outline, &Outline::click);
        const QPoint at = row_point(outline, node_of(outline, "Natal"));
        QTest::mouseDClick(outline->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(outline->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(w->status(), QString(" Natal"));
        QVERIFY(outline->isOpen(node_of(outline, "Natal")));
    }

    // "Comprimir" closes the top level only: a deeper group keeps its state, hidden, and shows
    // it again when its top-level group opens. Which rows show is read both from the tree's
    // parents (Outline::rows) and from Qt's own view, which must agree.
    void comprimirKeepsDeeperGroupsOpen()
    {
        Outline* outline = w->outline();
        outline->setLines(cartivo::SubjectTree(three_levels));
        const auto shown = [outline] {
            std::vector<int> by_view;
            for (QModelIndex i = outline->indexOf(0); i.isValid(); i = outline->indexBelow(i))
                by_view.push_back(Outline::nodeOf(i));
            return by_view == outline->rows() ? by_view : std::vector<int> { -1 };
        };
        QVERIFY(choose({ Qt::Key_E })); // Expandir
        QCOMPARE(shown(), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
        QVERIFY(choose({ Qt::Key_M })); // Comprimir
        QCOMPARE(shown(), (std::vector<int> { 0, 5 }));
        QVERIFY(!outline->isOpen(0));
        QVERIFY(outline->isOpen(1));
        outline->expandItem(0);
        QCOMPARE(shown(), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
    }

    // A command chosen in the menu that the "Menu" button opened finds the button restored.
    void menuCommandRunsWithTheButtonRestored()
    {
        PanelButton* button = w->button("Panel5");
        QStringList seen;
        const auto record
            = [&] { seen << color_name(button->color()) + " " + color_name(button->fontColor()); };
        click_row(w->outline(), "Amizade");
        QObject watch;
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &watch, record);
        ModalDriver dialog(
            ModalDriver::Dialog, [&](QWidget*) { record(); }, 10000);
        QVERIFY(choose({ Qt::Key_C })); // Copiar
        QCOMPARE(QGuiApplication::clipboard()->text(), message(1201));
        QVERIFY(choose({ Qt::Key_A, Qt::Key_C })); // Ajuda, Conteúdo
        QTRY_VERIFY(dialog.seen());
        QCOMPARE(seen, QStringList({ "clBtnFace clBlack", "clBtnFace clBlack" }));
    }

    // Each name stands for one colour: the system ones from the palette, the others fixed.
    void colourNamesResolve_data()
    {
        QTest::addColumn<int>("color");
        QTest::addColumn<QColor>("expected");
        const QPalette dark = dark_palette();
        QTest::newRow("clBtnFace") << int(vcl::clBtnFace) << dark.color(QPalette::Button);
        QTest::newRow("clHighlight") << int(vcl::clHighlight) << dark.color(QPalette::Highlight);
        QTest::newRow("clHighlightText")
            << int(vcl::clHighlightText) << dark.color(QPalette::HighlightedText);
        QTest::newRow("clWindowText") << int(vcl::clWindowText) << dark.color(QPalette::WindowText);
        QTest::newRow("clBlack") << int(vcl::clBlack) << QColor(0, 0, 0);
        QTest::newRow("clWhite") << int(vcl::clWhite) << QColor(255, 255, 255);
        QTest::newRow("clGreen") << int(vcl::clGreen) << QColor(0, 128, 0);
        QTest::newRow("clOrange") << int(vcl::clOrange) << QColor(255, 128, 0);
        QTest::newRow("clLightYellow") << int(vcl::clLightYellow) << QColor(255, 255, 128);
    }
    void colourNamesResolve()
    {
        QFETCH(int, color);
        QFETCH(QColor, expected);
        QCOMPARE(vcl::resolve(vcl::Color(color), dark_palette()), expected);
        QCOMPARE(color_name(vcl::Color(color)), QString(QTest::currentDataTag()));
    }

    // After a change of the scheme every face follows it, and every text keeps 4.5:1 on its
    // face, read from the painted pixels.
    void colourSchemeChangeReachesEveryControl_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("face_at");
        QTest::addColumn<int>("face_role"); // -1: a fixed face
        QTest::newRow("StatusLine") << "StatusLine" << QPoint(5, 14) << int(QPalette::Button);
        QTest::newRow("PanelCopia") << "PanelCopia" << QPoint(5, 14) << int(QPalette::Button);
        QTest::newRow("Panel5") << "Panel5" << QPoint(5, 14) << int(QPalette::Button);
        QTest::newRow("Panel2") << "Panel2" << QPoint(5, 14) << int(QPalette::Button);
        QTest::newRow("Memo1") << "Memo1" << QPoint(4, 90) << int(QPalette::Button);
        QTest::newRow("Outline1") << "Outline1" << QPoint(170, 90) << int(QPalette::Button);
        QTest::newRow("Comments") << "Comments" << QPoint(1, 1) << int(QPalette::Window);
        QTest::newRow("Label1") << "Label1" << QPoint(1, 1) << int(QPalette::Window);
        QTest::newRow("Label5") << "Label5" << QPoint(1, 1) << -1;
        QTest::newRow("help") << "CaixaSobre/Memo1" << QPoint(4, 120) << -1;
    }
    void colourSchemeChangeReachesEveryControl()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, face_at);
        QFETCH(int, face_role);
        click_row(w->outline(), "Amizade");
        const QPalette dark = dark_palette();
        QApplication::setPalette(dark);
        QCoreApplication::processEvents(); // Qt posts the change to the widgets
        QWidget* widget = name.startsWith("CaixaSobre/")
            ? component(w->dialog, qPrintable(name.section('/', 1)))
            : component(name.contains("Label") || name == "Comments"
                    ? static_cast<QObject*>(w->dialog)
                    : w->form,
                qPrintable(name));
        QWidget* painted = widget;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
            painted = area->viewport();
        const QColor face = painted->grab().toImage().pixelColor(face_at);
        if (face_role >= 0)
            QCOMPARE(face, dark.color(QPalette::ColorRole(face_role)));
        // In the list, the texts of the rows below the highlighted first one, right of the
        // pictures.
        const QRect texts = name == "Outline1" ? QRect(33, 16, 137, 112) : painted->rect();
        const double ratio = text_contrast(painted->grab(texts).toImage(), face);
        QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio, 'f', 2)));
    }

    // The keyboard focus shows, at 3:1 or more against the face around it, and only with the
    // focus: around the highlighted row, and inside the arrow used last.
    void focusIsSeen_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QPoint>("mark"); // a point of the mark
        QTest::addColumn<QPoint>("face"); // a point of the face next to it
        // The first row's text runs from x = 17; the mark is the column just left of it.
        QTest::newRow("subject list") << "list" << QPoint(16, 8) << QPoint(15, 8);
        QTest::newRow("arrows") << "arrow" << QPoint(3, 16) << QPoint(5, 16);
    }
    void focusIsSeen()
    {
        QFETCH(QString, control);
        QFETCH(QPoint, mark);
        QFETCH(QPoint, face);
        QWidget* painted = control == "list"
            ? w->outline()->viewport()
            : static_cast<QWidget*>(w->spin()->button(SpinButton::Upper));
        QWidget* focused = control == "list" ? static_cast<QWidget*>(w->outline()) : painted;
        focused->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(focused->hasFocus());
        const QImage with_focus = painted->grab().toImage();
        const double ratio = contrast(with_focus.pixelColor(mark), with_focus.pixelColor(face));
        QVERIFY2(ratio >= 3, qPrintable(QString::number(ratio, 'f', 2)));
        w->memo()->setFocus(); // the focus elsewhere: no mark
        QTRY_VERIFY(!focused->hasFocus());
        const QImage without = painted->grab().toImage();
        QCOMPARE(without.pixelColor(mark), without.pixelColor(face));
    }

    // A failure that no box can show, with no handler installed or inside the handler itself,
    // is reported on stderr and the program goes on.
    void failuresOutsideTheBoxAreReported()
    {
        const auto fail = [] { throw std::runtime_error("falhou"); };
        auto* app = qobject_cast<Application*>(QCoreApplication::instance());
        QObject::disconnect(app, &Application::exception, nullptr, nullptr);
        QObject::connect(app, &Application::exception, fail);
        QTest::ignoreMessage(QtWarningMsg, "Cartivo: erro no tratador de erros: falhou");
        guarded(fail);
        QObject::disconnect(app, &Application::exception, nullptr, nullptr);
        QTest::ignoreMessage(QtWarningMsg, "Cartivo: erro sem tratador: falhou");
        guarded(fail);
        // And the window goes on.
        click_row(w->outline(), "Ano Novo");
        QCOMPARE(w->memo()->text(), message(501));
    }

    // Qt's own menus and buttons speak Portuguese as the rest of the program.
    void toolkitTextsArePortuguese()
    {
        click_row(w->outline(), "Amizade");
        std::unique_ptr<QMenu> edit(w->memo()->createStandardContextMenu());
        QStringList texts;
        for (QAction* action : edit->actions())
            texts << action->text().section('\t', 0, 0);
        QVERIFY2(texts.contains("&Copiar"), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains("Selecionar tudo"), qPrintable(texts.join('|')));
        QCOMPARE(QCoreApplication::translate("QScrollBar", "Scroll here"), QString("Rolar aqui"));
    }
};

CARTIVO_TEST_MAIN(TestControls)
#include "tst_controls.moc"
