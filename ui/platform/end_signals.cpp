// SPDX-License-Identifier: MIT
#include "platform/end_signals.h"

#include <QApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Carries a Unix signal into Qt's event loop: the handler writes to the pipe, a notifier reads it,
// sets received_ and emits received(). The three functions at the end all go through
// end_signals(), whose first call makes the pipe and installs the handlers, so the application
// object must exist by then. Until that call the signals act as they did before.
int pipe_ends[2] = { -1, -1 };

void write_a_byte(int)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(pipe_ends[1], &byte, 1);
    errno = saved;
}

// Reads the pipe in the event loop and tells of each signal.
class EndSignals : public QObject {
    Q_OBJECT

public:
    EndSignals()
        : QObject(QCoreApplication::instance())
    {
        // Non-blocking at both ends: a full pipe cannot stall the handler, and the reading loop
        // ends once the pipe is empty. On failure no handler is installed.
        if (pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        auto* notifier = new QSocketNotifier(pipe_ends[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            char bytes[16];
            // Three signals that come before the loop runs leave three bytes, drained here for one
            // received().
            while (read(pipe_ends[0], bytes, sizeof bytes) > 0) { }
            received_ = true;
            emit received();
        });
        struct sigaction action = {};
        action.sa_handler = write_a_byte;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (const int signal : { SIGTERM, SIGINT, SIGHUP })
            sigaction(signal, &action, nullptr);
    }

    bool received_ = false;

signals:
    void received();
};

EndSignals& end_signals()
{
    static auto* watcher = new EndSignals; // the application owns it
    return *watcher;
}

} // namespace

void close_on_end_signals(QWidget* window)
{
    QObject::connect(&end_signals(), &EndSignals::received, window, [window] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window)
            modal->close();
        window->close();
    });
}

bool end_signal_received()
{
    return end_signals().received_;
}

void quit_on_end_signals(QEventLoop* loop)
{
    QObject::connect(&end_signals(), &EndSignals::received, loop, &QEventLoop::quit);
}

#include "end_signals.moc"
