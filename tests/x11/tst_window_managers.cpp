// SPDX-License-Identifier: MIT
#include "platform/x11.h"
#include "x11/run_serving.h"

#include <QClipboard>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

// The program as a process of its own under the window managers Debian ships, and on a bare X
// server, driven with xdotool as a user's keys would: the keyboard in its windows where no window
// manager gives it, both windows centred by their frames at every showing, and "Minimizar" and
// Ctrl+M minimising a window whose frame shows only a close box. Each case starts its window
// manager just before the program, as a session does, and ends it after, so that the next case
// finds a bare server again.
class TestWindowManagers : public QObject {
    Q_OBJECT

    // The test's own questions to the X server, on a connection of its own.
    class Server {
    public:
        Server()
            : c_(xcb_connect(nullptr, nullptr))
            , root_(xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root)
        {
        }
        ~Server() { xcb_disconnect(c_); }

        xcb_atom_t atom(const char* name) { return x11_atom(c_, name); }
        std::vector<uint32_t> property(xcb_window_t window, const char* name)
        {
            return x11_property(c_, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY);
        }
        // A window manager's check window exists and names itself, as EWMH has it; one that has
        // gone may leave the root's property behind.
        bool managerRunning()
        {
            const std::vector<uint32_t> check = property(root_, "_NET_SUPPORTING_WM_CHECK");
            return !check.empty() && property(check[0], "_NET_SUPPORTING_WM_CHECK") == check;
        }
        // What a window manager that has gone left on the root (fluxbox, icewm and metacity leave
        // their supported features and work area) would mislead the next case.
        void forgetManager()
        {
            auto* list = xcb_list_properties_reply(c_, xcb_list_properties(c_, root_), nullptr);
            if (!list)
                return;
            const xcb_atom_t* atoms = xcb_list_properties_atoms(list);
            for (int i = 0; i < xcb_list_properties_atoms_length(list); ++i) {
                auto* name = xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, atoms[i]), nullptr);
                if (name
                    && QByteArray(xcb_get_atom_name_name(name), xcb_get_atom_name_name_length(name))
                           .startsWith("_NET_"))
                    xcb_delete_property(c_, root_, atoms[i]);
                std::free(name);
            }
            std::free(list);
            sync();
        }

        // The window's frame as the X server has it: its ancestor just below the root, which is
        // the window itself where no window manager framed it. Where the window manager says
        // how far its frame reaches (_NET_FRAME_EXTENTS), that is the frame a user sees:
        // metacity's ancestor also holds invisible borders for resizing, deeper below and at the
        // sides than above.
        struct Frame {
            QRect rect;
            bool framed = false;
        };
        Frame frameOf(xcb_window_t window)
        {
            xcb_window_t id = window;
            for (;;) {
                auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, id), nullptr);
                if (!tree)
                    break;
                const xcb_window_t parent = tree->parent, root = tree->root;
                std::free(tree);
                if (parent == root || parent == XCB_WINDOW_NONE)
                    break;
                id = parent;
            }
            Frame frame;
            frame.framed = id != window;
            if (auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, id), nullptr)) {
                frame.rect = QRect(
                    g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
                std::free(g);
            }
            const std::vector<uint32_t> extents = property(window, "_NET_FRAME_EXTENTS");
            if (frame.framed && extents.size() == 4) {
                auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr);
                auto* at = xcb_translate_coordinates_reply(
                    c_, xcb_translate_coordinates(c_, window, root_, 0, 0), nullptr);
                if (g && at)
                    frame.rect = QRect(at->dst_x, at->dst_y, g->width, g->height)
                                     .marginsAdded(QMargins(int(extents[0]), int(extents[2]),
                                         int(extents[1]), int(extents[3])));
                std::free(g);
                std::free(at);
            }
            return frame;
        }

        // ICCCM's window state, as the window manager sets it: 1 normal, 3 iconic, 0 none yet.
        uint32_t wmState(xcb_window_t window)
        {
            const std::vector<uint32_t> state = property(window, "WM_STATE");
            return state.empty() ? 0 : state[0];
        }
        bool viewable(xcb_window_t window)
        {
            auto* a = xcb_get_window_attributes_reply(
                c_, xcb_get_window_attributes(c_, window), nullptr);
            const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(a);
            return shown;
        }

        xcb_window_t inputFocus()
        {
            auto* reply = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
            const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
            std::free(reply);
            return focus;
        }

    private:
        void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

        xcb_connection_t* c_;
        xcb_window_t root_;
    };

    // One window manager, with a home of its own so that it neither reads nor writes the user's
    // settings; xfwm4 keeps its settings on the D-Bus session the test runs in. "none" is none.
    class WindowManager {
    public:
        explicit WindowManager(QString name)
            : name_(std::move(name))
        {
        }
        ~WindowManager() { stop(); }

        bool installed() const
        {
            return name_ == "none" || !QStandardPaths::findExecutable(command().first()).isEmpty();
        }
        bool start()
        {
            if (name_ == "none")
                return true;
            QFile openbox_settings(home_.filePath("rc.xml"));
            if (!openbox_settings.open(QIODevice::WriteOnly)
                || openbox_settings.write("<openbox_config xmlns=\"http://openbox.org/3.4/rc\"/>")
                    < 0)
                return false;
            openbox_settings.close();
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            for (const char* folder : { "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME" })
                environment.insert(folder, home_.path());
            environment.insert("GSETTINGS_BACKEND", "memory"); // metacity's settings
            environment.insert("NO_AT_BRIDGE", "1"); // GTK's accessibility bus
            process_.setProcessEnvironment(environment);
            process_.setProcessChannelMode(QProcess::ForwardedChannels);
            process_.start(command().first(), command().mid(1));
            return process_.waitForStarted(5000)
                && QTest::qWaitFor(
                    [&] {
                        return process_.state() == QProcess::Running && server_.managerRunning();
                    },
                    30000);
        }
        void stop()
        {
            if (process_.state() == QProcess::NotRunning)
                return;
            process_.terminate();
            if (!process_.waitForFinished(10000)) {
                process_.kill();
                process_.waitForFinished(5000);
            }
            server_.forgetManager();
        }

    private:
        QStringList command() const
        {
            if (name_ == "openbox") // an empty file would bring up a dialog about its syntax
                return { "openbox", "--config-file", home_.filePath("rc.xml") };
            if (name_ == "xfwm4")
                return { "xfwm4", "--compositor=off", "--sm-client-disable" };
            if (name_ == "fluxbox")
                return { "fluxbox", "-rc", "/dev/null" };
            return { name_ };
        }

        QString name_;
        Server server_;
        QTemporaryDir home_;
        QProcess process_;
    };

    struct Program {
        QProcess process;
        xcb_window_t window = 0;

        bool start()
        {
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process.start(CARTIVO, {});
            return process.waitForStarted(5000)
                && QTest::qWaitFor([&] { return (window = visible("Cartivo")) != 0; }, 30000);
        }
        // The program's mapped window of that title, 0 when it has none.
        xcb_window_t visible(const QString& title) const
        {
            const QByteArray ids = run_serving("xdotool",
                { "search", "--all", "--onlyvisible", "--pid", QString::number(process.processId()),
                    "--name", "^" + title + "$" });
            return xcb_window_t(ids.split('\n').first().toULong());
        }
        ~Program()
        {
            if (process.state() != QProcess::NotRunning) {
                process.kill();
                process.waitForFinished(5000);
            }
        }
    };

    static QString id(xcb_window_t window) { return QString::number(window); }
    static void keys(const QStringList& keys)
    {
        run_serving("xdotool", QStringList { "key", "--delay", "50" } + keys);
    }
    // Where a window manager runs it activates the window; on a bare server the window is given
    // the input focus.
    static void focus(bool managed, xcb_window_t window)
    {
        run_serving(
            "xdotool", { managed ? "windowactivate" : "windowfocus", "--sync", id(window) });
    }
    static QString rect_text(const QRect& r)
    {
        return QString("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    }
    static void window_managers(const QStringList& names)
    {
        QTest::addColumn<QString>("manager");
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << name;
    }

    Server server;

    // Framed where a window manager runs, and the frame's centre within a pixel of the screen's.
    bool centred(xcb_window_t window, bool framed)
    {
        return QTest::qWaitFor(
            [&] {
                const Server::Frame frame = server.frameOf(window);
                const QPoint off = frame.rect.center()
                    - QGuiApplication::primaryScreen()->availableGeometry().center();
                return frame.framed == framed && std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
            },
            30000);
    }

    bool focused(xcb_window_t window)
    {
        return QTest::qWaitFor([&] { return server.inputFocus() == window; }, 30000);
    }
    static QByteArray clipboard()
    {
        return run_serving("xclip", { "-o", "-selection", "clipboard", "-target", "UTF8_STRING" });
    }

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QString("xcb")); }

    // On a bare X server only the program gives its windows the keyboard: the main window has it
    // from the start and back after the dialog, with the pointer away from both, so that F1,
    // Return and Ctrl+C reach it there.
    void keyboardWithoutAWindowManager_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::newRow("OK by Return") << "Return";
        QTest::newRow("Escape") << "Escape";
    }
    void keyboardWithoutAWindowManager()
    {
        QFETCH(QString, closing);
        QGuiApplication::clipboard()->setText("antes");
        QTRY_COMPARE(clipboard(), QByteArray("antes"));
        run_serving("xdotool", { "mousemove", "0", "0" });
        Program cartivo;
        QVERIFY(cartivo.start());
        QVERIFY2(focused(cartivo.window), "no keyboard at start");
        for (int showing = 1; showing <= 2; ++showing) {
            keys({ "F1" });
            xcb_window_t dialog = 0;
            QVERIFY2(
                QTest::qWaitFor(
                    [&] { return (dialog = cartivo.visible("Conteúdo da Ajuda")) != 0; }, 30000),
                qPrintable(QString("F1 %1 not taken").arg(showing)));
            QVERIFY(focused(dialog));
            keys({ closing });
            QVERIFY(
                QTest::qWaitFor([&] { return cartivo.visible("Conteúdo da Ajuda") == 0; }, 30000));
            QVERIFY2(focused(cartivo.window), "no keyboard after the dialog");
            if (showing == 1) {
                // Return takes "Amizade", which is highlighted at start, and Ctrl+C copies it.
                const QByteArray amizade
                    = QString::fromUtf8("A amizade é como as flores...   É preciso cultivá-las.")
                          .toUtf8();
                keys({ "Return", "ctrl+c" });
                QVERIFY(QTest::qWaitFor([&] { return clipboard() == amizade; }, 30000));
            }
        }
    }

    // Under a window manager the frame, title bar included, sits in the middle of the screen:
    // the main window from the start, the dialog each time it shows, the help and the about page
    // in turn; without one, the client area does.
    void framesCentredAtEveryShowing_data()
    {
        window_managers({ "none", "openbox", "xfwm4", "fluxbox", "icewm", "metacity" });
    }
    void framesCentredAtEveryShowing()
    {
        QFETCH(QString, manager);
        WindowManager wm(manager);
        if (!wm.installed())
            QSKIP(qPrintable(manager + " is not installed"));
        QVERIFY2(wm.start(), qPrintable(manager + " did not start"));
        const bool framed = manager != "none";

        Program cartivo;
        QVERIFY(cartivo.start());
        QVERIFY2(centred(cartivo.window, framed),
            qPrintable(rect_text(server.frameOf(cartivo.window).rect)));
        for (int showing = 1; showing <= 8; ++showing) {
            const bool help = showing % 2 == 1;
            const QString title = help ? "Conteúdo da Ajuda" : "Sobre o Cartivo";
            focus(framed, cartivo.window);
            if (help)
                keys({ "F1" });
            else
                keys({ "shift+F10", "a", "s" }); // the menu, Ajuda, Sobre o Cartivo
            xcb_window_t dialog = 0;
            QVERIFY2(QTest::qWaitFor([&] { return (dialog = cartivo.visible(title)) != 0; }, 30000),
                qPrintable(QString("showing %1: %2 not shown").arg(showing).arg(title)));
            QVERIFY2(centred(dialog, framed),
                qPrintable(QString("showing %1 (%2): frame %3")
                               .arg(showing)
                               .arg(title, rect_text(server.frameOf(dialog).rect))));
            focus(framed, dialog);
            keys({ "Return" });
            QVERIFY(QTest::qWaitFor([&] { return cartivo.visible(title) == 0; }, 30000));
        }
        QVERIFY2(centred(cartivo.window, framed),
            qPrintable(rect_text(server.frameOf(cartivo.window).rect)));
    }

    // "Minimizar" in the menu and Ctrl+M iconify the window, whose frame shows only a close box,
    // and mapping it brings it back; its decorations still ask for no minimise or maximise button.
    void minimiseIconifies_data()
    {
        QTest::addColumn<QString>("manager");
        QTest::addColumn<QStringList>("gesture");
        for (const char* name : { "openbox", "xfwm4", "fluxbox", "icewm", "metacity" }) {
            QTest::addRow("%s, Minimizar", name)
                << QString(name) << QStringList { "shift+F10", "z" }; // the menu, Minimizar
            QTest::addRow("%s, Ctrl+M", name) << QString(name) << QStringList { "ctrl+m" };
        }
    }
    void minimiseIconifies()
    {
        QFETCH(QString, manager);
        QFETCH(QStringList, gesture);
        WindowManager wm(manager);
        if (!wm.installed())
            QSKIP(qPrintable(manager + " is not installed"));
        QVERIFY2(wm.start(), qPrintable(manager + " did not start"));
        Program cartivo;
        QVERIFY(cartivo.start());
        const xcb_window_t window = cartivo.window;
        QVERIFY(QTest::qWaitFor([&] { return server.wmState(window) == normal; }, 30000));
        const std::vector<uint32_t> hints = server.property(window, "_MOTIF_WM_HINTS");

        focus(true, window);
        keys(gesture);
        QVERIFY2(QTest::qWaitFor([&] { return server.wmState(window) == iconic; }, 30000),
            qPrintable(QString("WM_STATE %1").arg(server.wmState(window))));
        run_serving("xdotool", { "windowmap", id(window) });
        QVERIFY(QTest::qWaitFor(
            [&] { return server.wmState(window) == normal && server.viewable(window); }, 30000));

        QCOMPARE(server.property(window, "_MOTIF_WM_HINTS"), hints);
        constexpr uint32_t decorations_given = 1u << 1, minimise_button = 1u << 5,
                           maximise_button = 1u << 6;
        QCOMPARE(hints.size(), std::size_t(5));
        QVERIFY(hints[0] & decorations_given);
        QCOMPARE(hints[2] & (minimise_button | maximise_button), 0u);
    }

private:
    static constexpr uint32_t normal = 1, iconic = 3;
};

QTEST_MAIN(TestWindowManagers)
#include "tst_window_managers.moc"
