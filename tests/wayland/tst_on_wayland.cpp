// SPDX-License-Identifier: MIT
#include "window_driver.h"

#include <QAction>
#include <QClipboard>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <optional>

// The native Wayland run, in a compositor of its own that run_in_weston.sh starts. Wayland lets
// no client place its windows, so the checks are what a client may know: the size it gets, a
// menu placed against its window, a dialog shown, and the clipboard as another client reads it;
// and, from weston's own debug streams, what weston took and did with the windows.
class TestOnWayland : public QObject {
    Q_OBJECT

    // How long a condition may take to come true: the compositor's round trips, and the tools
    // the checks start, take seconds on a loaded machine.
    static constexpr int wait_ms = 30000;

    std::unique_ptr<Windows> w;

    // Input and the clipboard both come with a seat; wayland-info lists the compositor's globals.
    static bool compositor_has_seat()
    {
        QProcess info;
        info.start("wayland-info", {});
        return info.waitForFinished(5000) && info.readAllStandardOutput().contains("'wl_seat'");
    }
    // Weston's X11 backend always has a seat, so there a seat not found fails the test: a broken
    // check must not hide the tests that need one.
    static bool on_x11_backend() { return qgetenv("CARTIVO_WESTON_BACKEND") == "x11"; }

    // Runs a command while our event loop keeps serving the compositor (and the clipboard).
    static bool run(const QString& program, const QStringList& arguments, QByteArray* out = nullptr)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForStarted(5000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (process.state() != QProcess::NotRunning && clock.elapsed() < 30000)
            QTest::qWait(10);
        if (out)
            *out = process.readAllStandardOutput();
        return process.state() == QProcess::NotRunning && process.exitCode() == 0;
    }
    // Keys typed on the X server under the compositor go to the surface that has the keyboard,
    // and to none before the compositor gives it one (a new window gets it some time after it
    // is exposed); Qt makes a window active when the keyboard enters it.
    static bool has_keyboard(QWindow* window)
    {
        return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window; }, 30000);
    }
    static bool type(QWindow* window, const QStringList& keys)
    {
        return has_keyboard(window)
            && run("xdotool", QStringList { "key", "--delay", "50" } + keys);
    }
    // Holds a key down on the X server under the compositor once the window has the keyboard,
    // and waits until the press reaches the program.
    static bool hold_key(QWindow* window, const QString& name, Qt::Key key)
    {
        struct Watch : QObject {
            Qt::Key key;
            bool seen = false;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::KeyPress
                    && static_cast<QKeyEvent*>(event)->key() == key)
                    seen = true;
                return false;
            }
        } watch;
        watch.key = key;
        qApp->installEventFilter(&watch);
        return has_keyboard(window) && run("xdotool", { "keydown", name })
            && QTest::qWaitFor([&] { return watch.seen; }, wait_ms);
    }
    static QString paste()
    {
        QByteArray text;
        run("wl-paste", { "--no-newline" }, &text);
        return QString::fromUtf8(text);
    }

    // Qt hands out an update request only once the compositor has shown the frame before it
    // (run_in_weston.sh keeps Qt from giving up on a late one), so two of them mean that the
    // compositor took the frames drawn so far.
    static bool frames_presented(QWindow* window)
    {
        struct Counter : QObject {
            int seen = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::UpdateRequest)
                    ++seen;
                return false;
            }
        } counter;
        window->installEventFilter(&counter);
        for (int frame = 1; frame <= 2; ++frame) {
            window->requestUpdate();
            if (!QTest::qWaitFor([&] { return counter.seen >= frame; }, wait_ms))
                return false;
        }
        return true;
    }

    // One of weston's debug streams (run_in_weston.sh starts weston with its debug protocol).
    // Weston writes into the stream's file itself, as it goes: a file, so that weston never
    // writes into a pipe whose reader has gone.
    class WestonStream {
    public:
        explicit WestonStream(const QString& name)
        {
            process_.start("weston-debug", { "-o", dir_.filePath(name), name });
            file_.setFileName(dir_.filePath(name));
        }
        ~WestonStream()
        {
            process_.kill();
            process_.waitForFinished(5000);
        }
        // Once weston writes: its record of the stream's own client comes first.
        bool started()
        {
            return process_.waitForStarted(5000)
                && QTest::qWaitFor([this] { return !text().isEmpty(); }, wait_ms);
        }
        QString text()
        {
            if (file_.isOpen() || file_.open(QIODevice::ReadOnly))
                bytes_ += file_.readAll();
            return QString::fromUtf8(bytes_);
        }

    private:
        QTemporaryDir dir_;
        QProcess process_;
        QFile file_;
        QByteArray bytes_;
    };

    // Weston's record of every request and event ("proto"), kept from the start of the run so
    // that it names every window made.
    std::unique_ptr<WestonStream> record;

    // Each child window made from `since` on in the record, as "title -> its parent's title",
    // and "(minimised)" after it once minimised, in the order they were made. Objects are told
    // apart by client and number, and a number made anew is a new object.
    static QStringList children_told(const QString& record, qsizetype since)
    {
        static const QRegularExpression request(
            R"(client (\S+)(?: \(PID \d+\))? rq (\w+)[@#](\d+)\.(\w+)\((.*)\)$)",
            QRegularExpression::MultilineOption);
        static const QRegularExpression made(R"(new id xdg_toplevel[@#](\d+))");
        static const QRegularExpression parent(R"(^xdg_toplevel[@#](\d+)$)");
        static const QRegularExpression title(R"re(^"(.*)"$)re");
        struct Toplevel {
            bool listed = false;
            QString title;
            int parent = -1;
            bool minimised = false;
        };
        QList<Toplevel> toplevels;
        QHash<QString, int> current; // client and number to the object made last
        for (auto it = request.globalMatch(record); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString client = m.captured(1) + ' ';
            if (const auto n = made.match(m.captured(5)); n.hasMatch()) {
                current[client + n.captured(1)] = int(toplevels.size());
                toplevels.append(Toplevel {});
                toplevels.last().listed = m.capturedStart() >= since;
            }
            if (m.captured(2) != "xdg_toplevel")
                continue;
            const int self = current.value(client + m.captured(3), -1);
            if (self < 0)
                continue;
            if (m.captured(4) == "set_title") {
                toplevels[self].title = title.match(m.captured(5)).captured(1);
            } else if (m.captured(4) == "set_parent") {
                if (const auto p = parent.match(m.captured(5)); p.hasMatch())
                    toplevels[self].parent = current.value(client + p.captured(1), -1);
            } else if (m.captured(4) == "set_minimized") {
                toplevels[self].minimised = true;
            }
        }
        QStringList children;
        for (const Toplevel& t : toplevels) {
            if (t.listed && t.parent >= 0)
                children << t.title + " -> " + toplevels[t.parent].title
                        + (t.minimised ? " (minimised)" : "");
        }
        return children;
    }

    // What weston's "scene-graph" stream shows: our top-level windows as weston stacks them,
    // topmost first, each with the rectangle weston put it at (Qt's title bar included), and
    // the pointer's image, which holds the pointer's hot spot.
    struct Placed {
        QString title;
        QRect rect;
    };
    struct Scene {
        QList<Placed> windows;
        QRect pointer;
        QStringList titles() const
        {
            QStringList t;
            for (const Placed& p : windows)
                t << p.title;
            return t;
        }
        QRect rect(const QString& title) const
        {
            for (const Placed& p : windows) {
                if (p.title == title)
                    return p.rect;
            }
            return {};
        }
    };
    static Scene weston_scene()
    {
        QByteArray dump;
        if (!run("weston-debug", { "scene-graph" }, &dump))
            return {};
        static const QRegularExpression view(
            R"(\(role ([^,]+), PID (\d+), (?:surface ID \d+, )?'?(?:top-level window '(.*)' of )?)");
        static const QRegularExpression position(
            R"(position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\))");
        Scene scene;
        enum { Other, Window, Pointer } next = Other;
        for (const QString& line : QString::fromUtf8(dump).split('\n')) {
            if (const auto v = view.match(line); v.hasMatch()) {
                next = Other;
                if (v.captured(1) == "wl_pointer-cursor") {
                    next = Pointer;
                } else if (v.captured(1) == "xdg_toplevel" && v.hasCaptured(3)
                    && v.captured(2).toLongLong() == QCoreApplication::applicationPid()) {
                    next = Window;
                    scene.windows.append({ v.captured(3), {} });
                }
            } else if (const auto p = position.match(line); p.hasMatch() && next != Other) {
                const int x = p.captured(1).toInt(), y = p.captured(2).toInt();
                const QRect rect(x, y, p.captured(3).toInt() - x, p.captured(4).toInt() - y);
                (next == Window ? scene.windows.last().rect : scene.pointer) = rect;
                next = Other;
            }
        }
        return scene;
    }

    // A point of the main window's own area (well inside Qt's title bar and edges) that the
    // dialog does not cover, below weston's panel.
    static std::optional<QPoint> clear_of(QRect window, QRect dialog)
    {
        const QRect area = window.adjusted(20, 60, -20, -20);
        for (const QPoint p :
            { area.bottomLeft(), area.bottomRight(), area.topLeft(), area.topRight(),
                QPoint(area.center().x(), area.bottom()), QPoint(area.left(), area.center().y()),
                QPoint(area.right(), area.center().y()) }) {
            if (!dialog.contains(p) && p.y() > 40
                && QGuiApplication::primaryScreen()->geometry().contains(p))
                return p;
        }
        return {};
    }

    // Weston's X11 backend moves its pointer by the X pointer's steps from where the X pointer
    // last was, and drops a step that would leave the screen, so a step taken before weston
    // knew where the X pointer was can leave the two apart; at the screen's corner they meet.
    static bool point_at(QPoint at)
    {
        return QTest::qWaitFor(
            [&] {
                return run("xdotool", { "mousemove", "0", "0" })
                    && run("xdotool",
                        { "mousemove", QString::number(at.x()), QString::number(at.y()) })
                    && weston_scene().pointer.contains(at);
            },
            30000);
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QString("wayland"));
        record = std::make_unique<WestonStream>("proto");
        QVERIFY(record->started());
    }
    void init()
    {
        w = std::make_unique<Windows>();
        QVERIFY(QTest::qWaitForWindowExposed(w->form));
    }
    void cleanup() { w.reset(); }

    void windowMapsAtItsClientSize()
    {
        QWindow* window = w->form->windowHandle();
        QVERIFY(window->isExposed());
        QCOMPARE(window->size(), QSize(586, 309));
        QCOMPARE(w->form->size(), QSize(586, 309));
        QCOMPARE(window->devicePixelRatio(), 1.0);
    }

    void menuOpensAtTheMenuButton()
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 1)
        // From Qt 6.9.1 a menu (a grabbing popup) is made only once its window has had input
        // from the compositor, as a user's click or key gives; QTest's input is not that. Weston
        // grants the grab for the latest key only, so Shift stays down until the menu is shown.
        if (!on_x11_backend() && !compositor_has_seat())
            QSKIP("Qt shows a menu only after input from the compositor, which has no seat here");
        QVERIFY(compositor_has_seat());
        const auto release = qScopeGuard([] { run("xdotool", { "keyup", "shift" }); });
        QVERIFY(hold_key(w->form->windowHandle(), "shift", Qt::Key_Shift));
#endif
        QWidget* button = component<QWidget>(w->form, "Panel5");
        QPoint at;
        bool exposed = false;
        ModalDriver driver(ModalDriver::Menu, [&](QWidget* shown) {
            exposed = QTest::qWaitForWindowExposed(shown);
            at = shown->pos();
            QTest::keyClick(shown, Qt::Key_Escape);
        });
        QTest::mousePress(button, Qt::LeftButton);
        QVERIFY(driver.seen());
        QVERIFY(exposed);
        // Positions here are the window's own: the popup is placed against it.
        QCOMPARE(at, w->form->mapToGlobal(QPoint(416, 148)));
        QTest::mouseRelease(button, Qt::LeftButton);
    }

    void dialogShowsOverTheWindow()
    {
        QString title;
        QSize size;
        bool exposed = false;
        ModalDriver driver(ModalDriver::Dialog, [&](QWidget* shown) {
            exposed = QTest::qWaitForWindowExposed(shown);
            title = shown->windowTitle();
            size = shown->windowHandle()->size();
        });
        component<QAction>(w->form, "Conteudo1")->trigger();
        QVERIFY(driver.seen());
        QVERIFY(exposed);
        QCOMPARE(title, QString("Conteúdo da Ajuda"));
        QCOMPARE(size, QSize(415, 237));
    }

    // The dialog is the main window's: Qt gives its window the main window's as transient
    // parent, and weston is told it as the dialog's parent each time the dialog shows.
    void dialogIsTheMainWindowsChild_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("showings");
        QTest::newRow("help") << "Conteudo1"
                              << "Conteúdo da Ajuda" << 1;
        QTest::newRow("about") << "SobreoCartivo1"
                               << "Sobre o Cartivo" << 1;
        QTest::newRow("help again") << "Conteudo1"
                                    << "Conteúdo da Ajuda" << 2;
    }
    void dialogIsTheMainWindowsChild()
    {
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(int, showings);
        const qsizetype since = record->text().size();
        QList<QWindow*> parents;
        for (int showing = 0; showing < showings; ++showing) {
            // Closed once on screen, as a user closes it.
            ModalDriver driver(ModalDriver::Dialog, [&](QWidget* shown) {
                parents << shown->windowHandle()->transientParent();
                frames_presented(shown->windowHandle());
            });
            component<QAction>(w->form, qPrintable(command))->trigger();
            QVERIFY(driver.seen());
        }
        QCOMPARE(parents, QList<QWindow*>(showings, w->form->windowHandle()));
        QTRY_COMPARE_WITH_TIMEOUT(children_told(record->text(), since),
            QStringList(showings, title + " -> Cartivo"), wait_ms);
    }

    // Weston keeps a child above its parent: a click on the main window raises the dialog and
    // gives it the keyboard.
    void clickOnTheMainWindowRaisesTheDialog()
    {
        if (!on_x11_backend())
            QSKIP("no X server under the compositor to click on");
        QVERIFY(compositor_has_seat());
        QWindow* dialog = nullptr;
        QWindow* focus = nullptr;
        std::optional<QPoint> at;
        bool clicked = false;
        Scene after;
        ModalDriver driver(ModalDriver::Dialog, [&](QWidget* shown) {
            dialog = shown->windowHandle();
            if (!has_keyboard(dialog))
                return;
            const Scene before = weston_scene();
            at = clear_of(before.rect("Cartivo"), before.rect(shown->windowTitle()));
            if (!at)
                return;
            // Weston raises the dialog and hands it the keyboard on the press, before it passes
            // the release on; once a frame drawn after the release is in, so is the keyboard.
            static const QRegularExpression released(
                R"(ev wl_pointer[@#]\d+\.button\(\d+, \d+, 272, 0\))");
            const qsizetype since = record->text().size();
            clicked = point_at(*at) && run("xdotool", { "click", "1" })
                && QTest::qWaitFor(
                    [&] { return released.match(record->text(), since).hasMatch(); }, wait_ms)
                && frames_presented(w->form->windowHandle());
            after = weston_scene();
            // Qt makes the dialog the active window only once it has applied weston's
            // configure for it, which may come after the main window's frames.
            focus = has_keyboard(dialog) ? dialog : QGuiApplication::focusWindow();
            frames_presented(dialog);
        });
        component<QAction>(w->form, "Conteudo1")->trigger();
        QVERIFY(driver.seen());
        QVERIFY(at);
        QVERIFY(clicked);
        QCOMPARE(after.titles(), (QStringList { "Conteúdo da Ajuda", "Cartivo" }));
        QCOMPARE(focus, dialog);
    }

    // Minimised from Qt's title bar (its minimise button makes this very call), the dialog
    // comes back at once over the main window, as its child, still modal, with the keyboard:
    // weston is told of a new dialog window after the minimise.
    void minimisedDialogComesBack()
    {
        const qsizetype since = record->text().size();
        Scene back;
        bool on_screen = false;
        bool modal = false;
        bool keyboard = true;
        const QStringList told { "Conteúdo da Ajuda -> Cartivo (minimised)",
            "Conteúdo da Ajuda -> Cartivo" };
        const QStringList stack { "Conteúdo da Ajuda", "Cartivo" };
        ModalDriver driver(ModalDriver::Dialog, [&](QWidget* shown) {
            QWindow* window = shown->windowHandle();
            // On screen, as for a user's click: shown by weston, and given the keyboard.
            on_screen = frames_presented(window) && (!on_x11_backend() || has_keyboard(window));
            if (!on_screen)
                return;
            window->setWindowStates(Qt::WindowMinimized);
            if (!QTest::qWaitFor(
                    [&] { return children_told(record->text(), since) == told; }, wait_ms)
                || !QTest::qWaitFor(
                    [&] { return (back = weston_scene()).titles() == stack; }, wait_ms))
                return;
            modal = QApplication::activeModalWidget() == shown;
            if (on_x11_backend())
                keyboard = has_keyboard(window);
            frames_presented(window);
        });
        component<QAction>(w->form, "Conteudo1")->trigger();
        QVERIFY(driver.seen());
        QVERIFY(on_screen);
        QCOMPARE(children_told(record->text(), since), told);
        QCOMPARE(back.titles(), stack);
        QVERIFY(modal);
        QVERIFY(keyboard);
        // Its one modal loop ended with the dialog's closing.
        QVERIFY(!w->dialog->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Keys typed on the X server that weston's X11 backend reads reach the window as Wayland
    // input: Down and Up pick "Amizade" in the subject list, which has the focus, and Ctrl+C
    // copies.
    void keysThroughTheCompositorCopyForAnotherProgram()
    {
        if (!on_x11_backend())
            QSKIP("no X server under the compositor to type on");
        QVERIFY(compositor_has_seat());
        QVERIFY(run("xdotool", { "mousemove", "512", "384" }));
        QVERIFY(type(w->form->windowHandle(), { "Down", "Up", "ctrl+c" }));
        QTRY_COMPARE_WITH_TIMEOUT(w->memo()->text(), message(1201), wait_ms);
        QTRY_COMPARE_WITH_TIMEOUT(paste(),
            QString::fromUtf8("A amizade é como as flores...   É preciso cultivá-las."), wait_ms);
    }

    // Once the help closes with OK, the main window's shortcuts work at the first key that
    // reaches it, as a user types them straight after: the help again, the menu by either key,
    // minimising and copying.
    void shortcutsWorkAtOnceAfterTheHelpCloses_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("does");
        QTest::newRow("F1") << "F1"
                            << "help";
        QTest::newRow("Shift+F10") << "shift+F10"
                                   << "menu";
        QTest::newRow("Menu") << "Menu"
                              << "menu";
        QTest::newRow("Ctrl+M") << "ctrl+m"
                                << "minimise";
        QTest::newRow("Ctrl+C") << "ctrl+c"
                                << "copy";
    }
    void shortcutsWorkAtOnceAfterTheHelpCloses()
    {
        QFETCH(QString, key);
        QFETCH(QString, does);
        if (!on_x11_backend())
            QSKIP("no X server under the compositor to type on");
        QVERIFY(compositor_has_seat());
        QVERIFY(run("xdotool", { "mousemove", "0", "0" }));
        pick(w->outline(), "Amizade");
        QWindow* form = w->form->windowHandle();
        QVERIFY(has_keyboard(form));
        // OK typed in the dialog; its loop ends once the keyboard is back on the main window.
        static const QRegularExpression entered(R"(wl_keyboard[@#]\d+\.enter\()");
        bool closed = false;
        ModalDriver help(ModalDriver::Dialog, [&](QWidget* shown) {
            if (!has_keyboard(shown->windowHandle()))
                return;
            const qsizetype since = record->text().size();
            closed = run("xdotool", { "key", "Return" })
                && QTest::qWaitFor([&] { return !shown->isVisible(); }, wait_ms)
                && QTest::qWaitFor(
                    [&] { return entered.match(record->text(), since).hasMatch(); }, wait_ms);
        });
        component<QAction>(w->form, "Conteudo1")->trigger();
        QVERIFY(help.seen());
        QVERIFY(closed);

        QGuiApplication::clipboard()->setText("antes");
        // Held down until it has done its work, as a user's key is held for a moment: weston
        // grants a menu's grab only while the key that opened it is down.
        const qsizetype since = record->text().size();
        static const QRegularExpression minimised(R"(xdg_toplevel[@#]\d+\.set_minimized\(\))");
        bool answered = false;
        ModalDriver shown(does == "menu" ? ModalDriver::Menu : ModalDriver::Dialog,
            [&](QWidget* window) { answered = QTest::qWaitForWindowExposed(window); });
        const QStringList keys = key.split('+');
        const auto release = qScopeGuard([&] {
            QStringList up = keys;
            std::reverse(up.begin(), up.end());
            run("xdotool", QStringList { "keyup" } + up);
        });
        QVERIFY(run("xdotool", QStringList { "keydown" } + keys));
        if (does == "minimise")
            answered = QTest::qWaitFor(
                [&] { return minimised.match(record->text(), since).hasMatch(); }, wait_ms);
        else if (does == "copy")
            answered = QTest::qWaitFor([&] { return paste() == message(1201); }, wait_ms);
        else
            answered = QTest::qWaitFor([&] { return answered; }, wait_ms);
        QVERIFY2(answered, qPrintable(key + " did nothing"));
    }

    // Maximised or full screen from Qt's own title bar (its buttons make this very call) or from
    // the compositor's shortcut: the window stays at its size and the program goes on, also
    // after the frames that follow reach the compositor, which ends a client whose frame does
    // not match a maximised state.
    void largerStatesLeaveTheWindowAtItsSize_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("maximise button") << "maximise";
        QTest::newRow("full screen") << "full screen";
        QTest::newRow("compositor's maximise shortcut") << "super+shift+m";
        QTest::newRow("compositor's full screen shortcut") << "super+shift+f";
    }
    void largerStatesLeaveTheWindowAtItsSize()
    {
        QFETCH(QString, how);
        QWindow* window = w->form->windowHandle();
        QSignalSpy states(window, &QWindow::windowStateChanged);
        if (how == "maximise") {
            window->setWindowStates(Qt::WindowMaximized);
        } else if (how == "full screen") {
            window->setWindowStates(Qt::WindowFullScreen);
        } else {
            if (!on_x11_backend())
                QSKIP("no X server under the compositor to type on");
            QVERIFY(compositor_has_seat());
            QVERIFY(type(window, { how }));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty(), wait_ms);
        QTRY_COMPARE_WITH_TIMEOUT(
            window->windowStates() & ~Qt::WindowActive, Qt::WindowNoState, wait_ms);
        // Qt takes a state as asked, before the compositor's answer, which comes ahead of the
        // frames that follow: the state and the size are judged once those are in.
        QVERIFY(frames_presented(window));
        QTRY_COMPARE_WITH_TIMEOUT(
            window->windowStates() & ~Qt::WindowActive, Qt::WindowNoState, wait_ms);
        QTRY_COMPARE_WITH_TIMEOUT(window->size(), QSize(586, 309), wait_ms);
        QTest::keyClick(w->outline(), Qt::Key_Down);
        QCOMPARE(w->status(), QString(" Aniversário"));
        QVERIFY(frames_presented(window));
        QCOMPARE(window->size(), QSize(586, 309));
        QCOMPARE(w->form->size(), QSize(586, 309));
    }

    void dialogMaximisedStaysAtItsSize()
    {
        QSize size;
        bool presented = false;
        ModalDriver driver(ModalDriver::Dialog, [&](QWidget* shown) {
            QWindow* window = shown->windowHandle();
            window->setWindowStates(Qt::WindowMaximized);
            QTRY_COMPARE_WITH_TIMEOUT(
                window->windowStates() & ~Qt::WindowActive, Qt::WindowNoState, wait_ms);
            presented = frames_presented(window);
            QTRY_COMPARE_WITH_TIMEOUT(
                window->windowStates() & ~Qt::WindowActive, Qt::WindowNoState, wait_ms);
            QTRY_COMPARE_WITH_TIMEOUT(window->size(), QSize(415, 237), wait_ms);
            presented = presented && frames_presented(window);
            size = window->size();
            shown->close();
        });
        component<QAction>(w->form, "Conteudo1")->trigger();
        QVERIFY(driver.seen());
        QVERIFY(presented);
        QCOMPARE(size, QSize(415, 237));
        QVERIFY(frames_presented(w->form->windowHandle()));
    }

    void anotherProgramPastesTheCopy()
    {
        if (!on_x11_backend() && !compositor_has_seat())
            QSKIP("this compositor offers no seat: no input, so no clipboard either");
        QVERIFY(compositor_has_seat());
        pick(w->outline(), "Amizade");
        QTest::mouseClick(w->button("PanelCopia"), Qt::LeftButton);
        // The compositor takes the new selection on a round trip of its own.
        QTRY_COMPARE_WITH_TIMEOUT(paste(),
            QString::fromUtf8("A amizade é como as flores...   É preciso cultivá-las."), wait_ms);
    }
};

CARTIVO_TEST_MAIN(TestOnWayland)
#include "tst_on_wayland.moc"
