// SPDX-License-Identifier: MIT
#pragma once

#include "x11/run_serving.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

// The program itself as a process of its own on the test's X server, driven with xdotool as a
// user's program would be, and what the tests around it need: the clipboard read by another
// program, the selections' owners, a desktop's clipboard manager.

inline QByteArray paste(const char* target)
{
    return run_serving("xclip", { "-o", "-selection", "clipboard", "-target", target });
}

// The program's main window, once mapped; 0 when it has none.
inline QString visible_window(qint64 pid)
{
    return QString::fromUtf8(
        run_serving("xdotool", { "search", "--onlyvisible", "--pid", QString::number(pid) })
            .split('\n')
            .first());
}

// Under the sanitizers the leak check the program makes as it ends takes part of that time
// (180 ms on an idle machine), which a loaded one stretches.
#ifdef CARTIVO_SANITIZED
constexpr int ends_within_ms = 5000;
#else
constexpr int ends_within_ms = 1000;
#endif

inline QString amizade()
{
    return QString::fromUtf8("A amizade é como as flores...   É preciso cultivá-las.");
}

struct Program {
    QProcess process;
    QString window;
    // What it writes to stderr goes to the test's, unless a test reads it.
    QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel;

    bool start(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        const QStringList& arguments = {})
    {
        process.setProcessChannelMode(channels);
        process.setProcessEnvironment(environment);
        process.start(CARTIVO, arguments);
        if (!process.waitForStarted(5000))
            return false;
        if (!QTest::qWaitFor(
                [&] { return !(window = visible_window(process.processId())).isEmpty(); }, 30000))
            return false;
        // Without a window manager nothing gives the window the keyboard.
        run_serving("xdotool", { "windowfocus", "--sync", window });
        return true;
    }
    // Return takes "Amizade", which is highlighted at start, and Ctrl+C copies it.
    bool copyAmizade()
    {
        run_serving("xdotool", { "key", "--delay", "50", "Return", "ctrl+c" });
        return QTest::qWaitFor([] { return paste("UTF8_STRING") == amizade().toUtf8(); }, 30000);
    }
    void clickFechar()
    {
        run_serving("xdotool", { "mousemove", "--window", window, "546", "292", "click", "1" });
    }
    // Waited for with the event loop running, so that this process can answer the program as
    // it ends (the clipboard manager below does).
    bool ended(int ms)
    {
        return QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, ms);
    }
    bool windowGone()
    {
        return QTest::qWaitFor(
            [&] { return visible_window(process.processId()).isEmpty(); }, 30000);
    }
    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

inline xcb_window_t selection_owner(const char* selection)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_window_t owner = XCB_WINDOW_NONE;
    auto* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, false, uint16_t(std::strlen(selection)), selection), nullptr);
    if (atom) {
        if (auto* reply
            = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr)) {
            owner = reply->owner;
            std::free(reply);
        }
        std::free(atom);
    }
    xcb_disconnect(c);
    return owner;
}

// A desktop's clipboard manager, on a D-Bus session and in a home of its own (the settings
// store it reads is reached through that bus), in a process group of its own that ends with
// it. What it prints is shown when the test fails.
struct DesktopManager {
    QTemporaryDir home;
    QProcess process;

    bool start(const QStringList& command)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
            { "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR" })
            environment.insert(name, home.path());
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
        process.setProcessEnvironment(environment);
        process.setChildProcessModifier([] { setsid(); });
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setStandardOutputFile(home.filePath("output"));
        process.start("dbus-run-session", QStringList { "--" } + command);
        return process.waitForStarted(5000)
            && QTest::qWaitFor(
                [] { return selection_owner("CLIPBOARD_MANAGER") != XCB_WINDOW_NONE; }, 30000);
    }
    ~DesktopManager()
    {
        const auto group = -pid_t(process.processId());
        if (process.state() != QProcess::NotRunning) {
            kill(group, SIGTERM);
            if (!process.waitForFinished(10000)) {
                kill(group, SIGKILL);
                process.waitForFinished(5000);
            }
        }
        // The next one must not take this one's selection for its own.
        [[maybe_unused]] const bool gone = QTest::qWaitFor(
            [] { return selection_owner("CLIPBOARD_MANAGER") == XCB_WINDOW_NONE; }, 30000);
        if (QTest::currentTestFailed()) {
            QFile output(home.filePath("output"));
            if (output.open(QIODevice::ReadOnly))
                qWarning("The clipboard manager printed:\n%s", output.readAll().constData());
        }
    }
};
