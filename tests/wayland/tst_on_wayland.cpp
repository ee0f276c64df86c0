#include "window_driver.h"

#include <QAction>
#include <QProcess>
#include <QScopeGuard>

// The native Wayland run, in a compositor of its own that run_in_weston.sh starts. Wayland lets
// no client place its windows, so the checks are what a client may know: the size it gets, a
// menu placed against its window, a dialog shown, and the clipboard as another client reads it.
class TestOnWayland : public QObject {
    Q_OBJECT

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
            && QTest::qWaitFor([&] { return watch.seen; }, 10000);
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
            if (!QTest::qWaitFor([&] { return counter.seen >= frame; }, 10000))
                return false;
        }
        return true;
    }

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QString("wayland")); }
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
        QTRY_COMPARE(w->memo()->text(), message(1201));
        QTRY_COMPARE(
            paste(), QString::fromUtf8("A amizade é como as flores...   É preciso cultivá-las."));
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
        QTRY_VERIFY(!states.isEmpty());
        QTRY_COMPARE(window->windowStates() & ~Qt::WindowActive, Qt::WindowNoState);
        // Qt takes a state as asked, before the compositor's answer, which comes ahead of the
        // frames that follow: the state and the size are judged once those are in.
        QVERIFY(frames_presented(window));
        QTRY_COMPARE(window->windowStates() & ~Qt::WindowActive, Qt::WindowNoState);
        QTRY_COMPARE(window->size(), QSize(586, 309));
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
            QTRY_COMPARE(window->windowStates() & ~Qt::WindowActive, Qt::WindowNoState);
            presented = frames_presented(window);
            QTRY_COMPARE(window->windowStates() & ~Qt::WindowActive, Qt::WindowNoState);
            QTRY_COMPARE(window->size(), QSize(415, 237));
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
        QTRY_COMPARE(
            paste(), QString::fromUtf8("A amizade é como as flores...   É preciso cultivá-las."));
    }
};

CARTIVO_TEST_MAIN(TestOnWayland)
#include "tst_on_wayland.moc"
