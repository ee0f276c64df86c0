// SPDX-License-Identifier: MIT
#pragma once

// Driving the real windows from tests: components by name, subject rows by full path, and
// modal loops (menus, dialogs, message boxes) handled from a timer that gives up instead of
// hanging when nothing shows.

#include "controls/bevel_panel.h"
#include "controls/memo.h"
#include "controls/notebook.h"
#include "controls/outline.h"
#include "controls/spin_button.h"
#include "message_catalogue.h"
#include "windows/application.h"
#include "windows/caixa_sobre.h"
#include "windows/form_principal.h"
#include "windows/startup.h"

#include <QMetaEnum>
#include <QtTest>

#include <functional>
#include <memory>

template <typename T = QWidget> T* component(QObject* window, const char* name)
{
    T* found = window->findChild<T*>(name);
    if (!found)
        qFatal("no component %s", name);
    return found;
}

// A colour's name as the window descriptions write it.
inline QString color_name(vcl::Color color)
{
    return QString::fromLatin1(QMetaEnum::fromType<vcl::Color>().valueToKey(color));
}

inline QString message(int id)
{
    return from_ansi(cartivo::load(id));
}

inline int node_of(const Outline* outline, const QString& full_path)
{
    const auto& tree = outline->lines();
    for (int n = 0; n < int(tree.nodes().size()); ++n) {
        if (from_ansi(tree.full_path(n)) == full_path)
            return n;
    }
    qFatal("no subject %s", qPrintable(full_path));
}

// A point on the subject's row, after scrolling the list as a user would to bring it into view.
inline QPoint row_point(Outline* outline, int node)
{
    if (outline->rowOf(node) < 0)
        qFatal("subject row %d is not visible", node);
    outline->ensureVisible(node);
    return QPoint(40, outline->rowRect(node).center().y());
}

inline void click_row(Outline* outline, const QString& full_path)
{
    QTest::mouseClick(
        outline->viewport(), Qt::LeftButton, {}, row_point(outline, node_of(outline, full_path)));
}

inline void double_click_row(Outline* outline, const QString& full_path)
{
    const QPoint at = row_point(outline, node_of(outline, full_path));
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(outline->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(outline->viewport(), Qt::LeftButton, {}, at);
}

// Picks a subject the way a user does: opens its group with a double click when it is hidden,
// then clicks its row.
inline void pick(Outline* outline, const QString& full_path)
{
    const int node = node_of(outline, full_path);
    const int parent = outline->lines().nodes()[node].parent;
    if (outline->rowOf(node) < 0 && parent >= 0)
        double_click_row(outline, from_ansi(outline->lines().full_path(parent)));
    click_row(outline, full_path);
}

// A press on one half of the arrows goes to that half's button; `at` is where on the control.
inline QPoint on_half(SpinButton* spin, SpinButton::Half pressed, SpinButton::Half at)
{
    return spin->button(pressed)->mapFrom(spin, spin->halfRect(at).center());
}

inline void click_half(SpinButton* spin, SpinButton::Half half)
{
    QTest::mouseClick(spin->button(half), Qt::LeftButton, {}, on_half(spin, half, half));
}

// The look of a plain panel or of a panel button, with its caption and font.
struct PanelView {
    vcl::PanelLook look;
    QString caption;
    QFont font;
};

inline PanelView panel_view(QObject* window, const char* name)
{
    if (auto* button = window->findChild<PanelButton*>(name))
        return { button->look(), button->caption(), button->font() };
    const BevelPanel* panel = component<BevelPanel>(window, name);
    return { panel->look(), panel->caption(), panel->font() };
}

// Bounds tables: each row a component, the parent it must sit in, and its rectangle there.
struct Bounds {
    const char* name;
    const char* parent;
    QRect rect;
};

inline void add_bounds_rows(std::initializer_list<Bounds> rows)
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("bounds");
    for (const Bounds& row : rows)
        QTest::newRow(row.name) << row.name << row.parent << row.rect;
}

inline void check_bounds(QObject* window)
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, bounds);
    QWidget* c = component(window, qPrintable(name));
    QCOMPARE(c->parentWidget()->objectName(), parent);
    QCOMPARE(c->geometry(), bounds);
}

// Calls `handle` with the first popup menu, or the first modal dialog, to show within `ms`;
// whatever of that kind is still open after `handle` is closed.
class ModalDriver : public QObject {
public:
    using Handler = std::function<void(QWidget*)>;
    enum Kind { Menu, Dialog };

    ModalDriver(Kind kind, Handler handle, int ms = 30000)
        : kind_(kind)
        , handle_(std::move(handle))
    {
        deadline_.start();
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this, ms] { poll(ms); });
        timer_.start();
    }

    bool seen() const { return seen_; }

private:
    QWidget* shown() const
    {
        return kind_ == Menu ? QApplication::activePopupWidget()
                             : QApplication::activeModalWidget();
    }

    void poll(int ms)
    {
        if (QWidget* w = shown()) {
            timer_.stop();
            seen_ = true;
            // The platform's events for the showing go first (the offscreen one activates each
            // window it shows): taken after the window has closed, that activation would make
            // the closed window the active one and leave the main window without the focus.
            if (!QTest::qWaitForWindowExposed(w))
                qWarning("%s shown but not exposed", w->metaObject()->className());
            handle_(w);
            for (QWidget* still = shown(); still; still = shown()) {
                if (auto* dialog = qobject_cast<QDialog*>(still))
                    dialog->reject();
                else
                    still->close();
            }
        } else if (deadline_.elapsed() > ms) {
            timer_.stop();
        }
    }

    Kind kind_;
    Handler handle_;
    QTimer timer_;
    QElapsedTimer deadline_;
    bool seen_ = false;
};

// A fresh main window with its dialog, started as the program starts them, shown and active.
struct Windows {
    Startup startup;
    TFormPrincipal* const form;
    TCaixaSobre* const dialog;

    explicit Windows(cartivo::MessageBrowser::Loader loader = nullptr)
        : startup(std::move(loader))
        , form(&startup.mainWindow())
        , dialog(&startup.caixaSobre())
    {
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form))
            qWarning("main window not active");
    }
    Outline* outline() const { return component<Outline>(form, "Outline1"); }
    Memo* memo() const { return component<Memo>(form, "Memo1"); }
    BevelPanel* panel(const char* name) const { return component<BevelPanel>(form, name); }
    PanelButton* button(const char* name) const { return component<PanelButton>(form, name); }
    SpinButton* spin() const { return component<SpinButton>(form, "SpinButton1"); }
    QString status() const { return panel("StatusLine")->caption(); }

    // Opens the menu with the "Menu" button and types the access letters of `keys`.
    bool chooseFromMenuButton(const QList<Qt::Key>& keys) const
    {
        ModalDriver driver(ModalDriver::Menu, [&](QWidget*) {
            for (Qt::Key key : keys)
                QTest::keyClick(QApplication::activePopupWidget(), key);
        });
        QTest::mousePress(button("Panel5"), Qt::LeftButton);
        QTest::mouseRelease(button("Panel5"), Qt::LeftButton);
        return driver.seen();
    }
};

#define CARTIVO_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        Application application(argc, argv);                                                       \
        application.setApplicationName("Cartivo");                                                 \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
