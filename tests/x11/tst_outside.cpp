// SPDX-License-Identifier: MIT
#include "platform/x11.h"
#include "window_driver.h"
#include "x11/cartivo_process.h"

#include <QClipboard>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <poll.h>

// What other programs on the same desktop can do to the program: clipboard requests that are
// not what they claim to be, input that arrives while the program is too busy to read it, a
// session bus that does not answer, the session ending with a signal. Whatever they do, the
// program keeps its copy and ends as "Fechar" ends it.
class TestOutside : public QObject {
    Q_OBJECT

    // The program started, "Amizade" copied and still on the clipboard.
    static bool started_with_a_copy(Program& cartivo)
    {
        return cartivo.start() && cartivo.copyAmizade();
    }

    // It still serves its copy after "Fechar", and ends at once with status 0 when another
    // program copies.
    static void servesUntilAnotherCopy(Program& cartivo)
    {
        QCOMPARE(cartivo.process.state(), QProcess::Running);
        if (!visible_window(cartivo.process.processId()).isEmpty()) {
            cartivo.clickFechar();
            QVERIFY(cartivo.windowGone());
            QCOMPARE(cartivo.process.state(), QProcess::Running);
        }
        QCOMPARE(paste("UTF8_STRING"), amizade().toUtf8());
        QGuiApplication::clipboard()->setText("outra");
        QVERIFY(cartivo.ended(ends_within_ms + 4000));
        QCOMPARE(cartivo.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cartivo.process.exitCode(), 0);
    }

    static void xdotool(const QStringList& arguments) { run_serving("xdotool", arguments); }

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QString("xcb")); }

    // A MULTIPLE request names pairs of a target and a property in an ATOM_PAIR property of the
    // requestor's window. One whose list is missing, empty, of another type or format, or not
    // made of whole pairs, is refused (no property in the answer); the program goes on serving.
    void malformedMultipleRequestsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("atoms"); // how many the list holds; -1: no property at all
        QTest::addColumn<bool>("served");
        QTest::newRow("one pair") << QByteArray("ATOM_PAIR") << 32 << 2 << true;
        QTest::newRow("three pairs") << QByteArray("ATOM_PAIR") << 32 << 6 << true;
        QTest::newRow("an atom over one pair") << QByteArray("ATOM_PAIR") << 32 << 3 << false;
        QTest::newRow("an atom over four pairs") << QByteArray("ATOM_PAIR") << 32 << 9 << false;
        QTest::newRow("an atom over 32 pairs") << QByteArray("ATOM_PAIR") << 32 << 65 << false;
        QTest::newRow("one atom") << QByteArray("ATOM_PAIR") << 32 << 1 << false;
        QTest::newRow("empty list") << QByteArray("ATOM_PAIR") << 32 << 0 << false;
        QTest::newRow("atoms, not pairs") << QByteArray("ATOM") << 32 << 2 << false;
        QTest::newRow("8-bit values") << QByteArray("ATOM_PAIR") << 8 << 8 << false;
        QTest::newRow("no list") << QByteArray("ATOM_PAIR") << 32 << -1 << false;
    }
    void malformedMultipleRequestsAreRefused()
    {
        QFETCH(QByteArray, type);
        QFETCH(int, format);
        QFETCH(int, atoms);
        QFETCH(bool, served);
        Program cartivo;
        QVERIFY(started_with_a_copy(cartivo));
        MultipleRequester requester;
        // Ten times: a heap overrun need not show at once.
        for (int i = 0; i < 10; ++i) {
            const auto answer = requester.ask(type, format, atoms);
            QVERIFY2(answer != MultipleRequester::NoAnswer, "no answer: the program has gone");
            QCOMPARE(answer == MultipleRequester::Served, served);
        }
        if (served)
            QCOMPARE(requester.text(), amizade().toUtf8());
        servesUntilAnotherCopy(cartivo);
    }

    // A client that asks 20,000 times a second for 10 s, never waiting for an answer, finds the
    // program keeping up and its memory flat: past a rate no reader needs, requests are refused
    // at once. Served as they come, the requests fell behind: the queue grew by 10 MB.
    void floodOfMultipleRequestsKeepsMemoryFlat()
    {
        Program cartivo;
        QVERIFY(started_with_a_copy(cartivo));
        {
            MultipleRequester requester;
            QCOMPARE(requester.ask("ATOM_PAIR", 32, 2), MultipleRequester::Served);
            const qint64 before = resident_kib(cartivo.process.processId());
            const int answered = requester.flood(200, 1000, 50);
            const qint64 grown = resident_kib(cartivo.process.processId()) - before;
            // AddressSanitizer keeps freed memory aside for a while, so there memory grows
            // with every event, handled or not.
#ifndef CARTIVO_SANITIZED
            QVERIFY2(grown < 4 * 1024, qPrintable(QString("grew by %1 KiB").arg(grown)));
#else
            Q_UNUSED(grown);
#endif
            QCOMPARE(answered, 200 * 1000);
        }
        MultipleRequester slower;
        // Asked once a try: every request counts against the rate.
        QVERIFY(QTest::qWaitFor(
            [&] { return slower.ask("ATOM_PAIR", 32, 2) == MultipleRequester::Served; }, 10000));
        servesUntilAnotherCopy(cartivo);
    }

    // Input that was on its way while "Fechar" was handled (a loaded machine, a fast hand) ends
    // nowhere: the program ends as "Fechar" ends it, with no menu or dialog for a window that
    // has gone. The program is stopped while the input arrives, so that all of it waits in the
    // queue behind the click on "Fechar".
    void inputQueuedBehindFecharOpensNothing_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::newRow("\"Menu\" button")
            << QStringList { "mousemove", "--window", "%1", "462", "292", "click", "1" };
        QTest::newRow("Shift+F10") << QStringList { "key", "shift+F10" };
        QTest::newRow("Menu key") << QStringList { "key", "Menu" };
        QTest::newRow("F1") << QStringList { "key", "F1" };
        QTest::newRow("Ctrl+M") << QStringList { "key", "ctrl+m" };
        QTest::newRow("right button on the banner")
            << QStringList { "mousemove", "--window", "%1", "100", "60", "click", "3" };
    }
    void inputQueuedBehindFecharOpensNothing()
    {
        QFETCH(QStringList, input);
        Program cartivo;
        QVERIFY(started_with_a_copy(cartivo));
        const auto pid = pid_t(cartivo.process.processId());
        QCOMPARE(kill(pid, SIGSTOP), 0);
        cartivo.clickFechar();
        xdotool(input.replaceInStrings("%1", cartivo.window));
        QCOMPARE(kill(pid, SIGCONT), 0);
        QVERIFY(cartivo.windowGone());
        // A menu or a dialog that opened would show now, and keep the program from its end.
        QTest::qWait(500);
        QCOMPARE(visible_window(pid), QString());
        servesUntilAnotherCopy(cartivo);
    }

    // The signals a session's end or a user's kill sends end the program as "Fechar" does: the
    // copy goes to the clipboard manager and the status is 0.
    void signalsEndItAsFecharDoes_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void signalsEndItAsFecharDoes()
    {
        QFETCH(int, signal);
        DesktopManager desktop;
        QVERIFY(desktop.start({ "xfsettingsd", "--disable-wm-check" }));
        Program cartivo;
        QVERIFY(started_with_a_copy(cartivo));
        QCOMPARE(kill(pid_t(cartivo.process.processId()), signal), 0);
        QVERIFY(cartivo.ended(4000));
        QCOMPARE(cartivo.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cartivo.process.exitCode(), 0);
        QTRY_COMPARE(paste("UTF8_STRING"), amizade().toUtf8());
    }

    // Without a clipboard manager the program serves its copy after "Fechar"; a signal then ends
    // that too, with status 0, as there is nobody left to hand the copy to.
    void signalEndsTheServing()
    {
        Program cartivo;
        QVERIFY(started_with_a_copy(cartivo));
        cartivo.clickFechar();
        QVERIFY(cartivo.windowGone());
        QCOMPARE(cartivo.process.state(), QProcess::Running);
        QCOMPARE(kill(pid_t(cartivo.process.processId()), SIGTERM), 0);
        QVERIFY(cartivo.ended(4000));
        QCOMPARE(cartivo.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cartivo.process.exitCode(), 0);
    }

    // A scale factor no screen can use opens the window at its own size, with one line that says
    // so; a usable one is taken.
    void unusableScaleFactorsAreIgnored_data()
    {
        QTest::addColumn<QString>("factor");
        QTest::addColumn<int>("width");
        for (const char* factor : { "0", "-1", "nan", "inf", "1e9", "0.001", "dois" })
            QTest::newRow(factor) << QString(factor) << 586;
        QTest::newRow("1.5, usable") << QString("1.5") << 879;
    }
    void unusableScaleFactorsAreIgnored()
    {
        QFETCH(QString, factor);
        QFETCH(int, width);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_SCALE_FACTOR", factor);
        Program cartivo;
        cartivo.channels = QProcess::SeparateChannels;
        QVERIFY(cartivo.start(environment));
        const QByteArray geometry
            = run_serving("xdotool", { "getwindowgeometry", "--shell", cartivo.window });
        QVERIFY2(geometry.contains(QString("WIDTH=%1\n").arg(width).toUtf8()), geometry);
        QByteArray said;
        const bool refused = width == 586;
        QTRY_COMPARE((said += cartivo.process.readAllStandardError())
                         .contains("QT_SCALE_FACTOR=" + factor.toUtf8()),
            refused);
    }

    // A session bus that takes the connection and never answers (here one stopped) keeps the
    // window away no longer than a few seconds: it opens without the screen readers' bridge,
    // and one line says why. The bus is the test's own, in a home of its own.
    void stoppedSessionBusDelaysTheWindowAFewSecondsAtMost()
    {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
            { "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR" })
            environment.insert(name, home.path());
        QProcess bus;
        bus.setProcessEnvironment(environment);
        bus.start("dbus-daemon", { "--session", "--nofork", "--nopidfile", "--print-address=1" });
        QVERIFY(bus.waitForStarted(5000));
        QVERIFY(QTest::qWaitFor([&] { return bus.canReadLine(); }, 30000));
        environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(bus.readLine().trimmed()));
        QCOMPARE(kill(pid_t(bus.processId()), SIGSTOP), 0);

        Program cartivo;
        cartivo.channels = QProcess::SeparateChannels;
        QElapsedTimer clock;
        clock.start();
        const bool started = cartivo.start(environment);
        const qint64 shown_ms = clock.elapsed();
        kill(pid_t(bus.processId()), SIGCONT);
        QVERIFY(started);
        QVERIFY2(shown_ms < 10000, qPrintable(QString("window after %1 ms").arg(shown_ms)));
        QByteArray said;
        QTRY_VERIFY((said += cartivo.process.readAllStandardError()).contains("D-Bus"));
        bus.terminate();
        QVERIFY(bus.waitForFinished(10000));
    }

    // Wayland tried first where libwayland cannot look for its socket (no XDG_RUNTIME_DIR): the
    // window opens on X11, and no library's English line comes before it.
    void waylandWithoutRuntimeDirIsPassedOverQuietly_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::newRow("QT_QPA_PLATFORM=wayland;xcb")
            << QStringList { "QT_QPA_PLATFORM=wayland;xcb" };
        QTest::newRow("a Wayland session")
            << QStringList { "XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0" };
    }
    void waylandWithoutRuntimeDirIsPassedOverQuietly()
    {
        QFETCH(QStringList, settings);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("XDG_RUNTIME_DIR");
        for (const QString& setting : settings)
            environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
        Program cartivo;
        cartivo.channels = QProcess::SeparateChannels;
        QVERIFY(cartivo.start(environment));
        for (const QByteArray& line : cartivo.process.readAllStandardError().split('\n'))
            QVERIFY2(line.isEmpty() || line.startsWith("cartivo: "), line.constData());
    }

    // A window manager killed under the program (here IceWM, with SIGKILL) leaves the keyboard
    // with nobody and its features on the root; a click in the window takes the keyboard back,
    // and keys reach the program again. The manager runs in a home of its own.
    void clickTakesTheKeyboardAfterTheWindowManagerDies()
    {
        if (QStandardPaths::findExecutable("icewm").isEmpty())
            QSKIP("icewm is not installed");
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
            { "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR" })
            environment.insert(name, home.path());
        environment.insert("NO_AT_BRIDGE", "1");
        QProcess icewm;
        icewm.setProcessEnvironment(environment);
        icewm.setProcessChannelMode(QProcess::ForwardedChannels);
        icewm.start("icewm", {});
        QVERIFY(icewm.waitForStarted(5000));
        QVERIFY(QTest::qWaitFor([] { return window_manager_running(); }, 30000));

        Program cartivo;
        QVERIFY(cartivo.start());
        icewm.kill();
        QVERIFY(icewm.waitForFinished(10000));
        QVERIFY(!window_manager_running());
        QVERIFY(QTest::qWaitFor([&] { return focused() != cartivo.window; }, 30000));

        xdotool({ "mousemove", "--window", cartivo.window, "100", "60", "click", "1" });
        QVERIFY2(QTest::qWaitFor([&] { return focused() == cartivo.window; }, 30000),
            qPrintable("the focus is on " + focused()));
        QVERIFY(cartivo.copyAmizade());
        forget_window_manager();
        servesUntilAnotherCopy(cartivo);
    }

private:
    static QString focused()
    {
        return QString::fromUtf8(run_serving("xdotool", { "getwindowfocus" }).trimmed());
    }

    // Its check window exists and names itself (EWMH); a manager that has gone leaves the root's
    // property behind.
    static bool window_manager_running()
    {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        const xcb_atom_t check = x11_atom(c, "_NET_SUPPORTING_WM_CHECK");
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const std::vector<uint32_t> named = x11_property(c, root, check, XCB_ATOM_WINDOW);
        const bool running
            = !named.empty() && x11_property(c, named[0], check, XCB_ATOM_WINDOW) == named;
        xcb_disconnect(c);
        return running;
    }

    // What the dead manager left on the root, which would mislead the cases after.
    static void forget_window_manager()
    {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        auto* list = xcb_list_properties_reply(c, xcb_list_properties(c, root), nullptr);
        for (int i = 0; list && i < xcb_list_properties_atoms_length(list); ++i) {
            const xcb_atom_t atom = xcb_list_properties_atoms(list)[i];
            auto* name = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr);
            if (name
                && QByteArray(xcb_get_atom_name_name(name), xcb_get_atom_name_name_length(name))
                       .startsWith("_NET_"))
                xcb_delete_property(c, root, atom);
            std::free(name);
        }
        std::free(list);
        // A round trip, so that the deletions are done before the next case starts.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        xcb_disconnect(c);
    }

    static qint64 resident_kib(qint64 pid)
    {
        QFile status(QString("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
        return -1;
    }

    // A client on a connection of its own that asks the clipboard's owner for MULTIPLE targets,
    // with a list it writes itself: UTF8_STRING into properties of its own.
    class MultipleRequester {
    public:
        enum Answer { Served, Refused, NoAnswer };

        MultipleRequester()
            : c_(xcb_connect(nullptr, nullptr))
        {
            const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
            window_ = xcb_generate_id(c_);
            xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
            clipboard_ = atom("CLIPBOARD");
            multiple_ = atom("MULTIPLE");
            utf8_ = atom("UTF8_STRING");
            list_ = atom("CARTIVO_TEST_LIST");
            text_ = atom("CARTIVO_TEST_TEXT");
        }
        ~MultipleRequester() { xcb_disconnect(c_); }

        Answer ask(const QByteArray& type, int format, int atoms)
        {
            write_list(type, format, atoms);
            request(true);
            const auto answer = answers(1);
            if (answer.empty())
                return NoAnswer;
            return answer.front().property == XCB_ATOM_NONE ? Refused : Served;
        }

        // `rounds` of `count` requests, `pause_ms` apart, with no answer waited for; how many
        // answers came, once the last has come.
        int flood(int rounds, int count, int pause_ms)
        {
            write_list("ATOM_PAIR", 32, 2);
            int answered = 0;
            for (int round = 0; round < rounds; ++round) {
                for (int i = 0; i < count; ++i)
                    request(false);
                xcb_flush(c_);
                while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
                    answered += (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
                    std::free(event);
                }
                QThread::msleep(pause_ms);
            }
            return answered + int(answers(rounds * count - answered).size());
        }

        // What the last request that was served wrote.
        QByteArray text()
        {
            auto* reply = xcb_get_property_reply(c_,
                xcb_get_property(c_, false, window_, text_, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
                nullptr);
            QByteArray value;
            if (reply)
                value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                    xcb_get_property_value_length(reply));
            std::free(reply);
            return value;
        }

    private:
        void write_list(const QByteArray& type, int format, int atoms)
        {
            xcb_delete_property(c_, window_, list_);
            xcb_delete_property(c_, window_, text_);
            if (atoms < 0)
                return;
            std::vector<uint32_t> values;
            for (int i = 0; i < atoms; ++i)
                values.push_back(i % 2 == 0 ? utf8_ : text_);
            const uint32_t length = format == 32 ? uint32_t(atoms) : uint32_t(atoms * 4);
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, list_, atom(type.constData()),
                uint8_t(format), length, values.data());
        }
        void request(bool flush)
        {
            xcb_convert_selection(c_, window_, clipboard_, multiple_, list_, XCB_CURRENT_TIME);
            if (flush)
                xcb_flush(c_);
        }
        // Up to `count` answers, waited for up to 10 s from the last one.
        std::vector<xcb_selection_notify_event_t> answers(int count)
        {
            std::vector<xcb_selection_notify_event_t> seen;
            pollfd fd { xcb_get_file_descriptor(c_), POLLIN, 0 };
            while (int(seen.size()) < count) {
                xcb_generic_event_t* event = xcb_poll_for_event(c_);
                if (!event) {
                    if (poll(&fd, 1, 10000) <= 0 || xcb_connection_has_error(c_))
                        break;
                    continue;
                }
                if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY)
                    seen.push_back(*reinterpret_cast<xcb_selection_notify_event_t*>(event));
                std::free(event);
            }
            return seen;
        }
        xcb_atom_t atom(const char* name)
        {
            auto* reply = xcb_intern_atom_reply(
                c_, xcb_intern_atom(c_, false, uint16_t(std::strlen(name)), name), nullptr);
            const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply);
            return a;
        }

        xcb_connection_t* c_;
        xcb_window_t window_ = 0;
        xcb_atom_t clipboard_ = 0, multiple_ = 0, utf8_ = 0, list_ = 0, text_ = 0;
    };
};

CARTIVO_TEST_MAIN(TestOutside)
#include "tst_outside.moc"
