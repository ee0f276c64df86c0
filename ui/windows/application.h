// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QLoggingCategory>
#include <QTranslator>

#include <functional>
#include <type_traits>

// The program's own messages; Qt's go to no terminal (platform/qt_messages.h).
Q_DECLARE_LOGGING_CATEGORY(cartivo_log)

// The application object: Qt's own texts in Portuguese, the screen readers' view of our
// controls, the end of presses lost to a menu or a modal window, and the exception event.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

signals:
    // Whatever an event handler throws, with the failure in flight (see guarded()).
    void exception();

private:
    friend void guarded(const std::function<void()>& handler);

    QTranslator toolkit_texts_;
};

// Runs an event handler; what it throws goes to the application's exception event instead of
// unwinding through Qt, which Debian builds without unwinding support. With no receiver, or one
// that fails itself, one line goes to stderr and the program goes on.
void guarded(const std::function<void()>& handler);

// Connects `signal` to a handler of `receiver`, run through guarded(). A handler may take the
// signal's arguments or none.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
void connect_handler(Sender* sender, Signal signal, Receiver* receiver, Handler handler)
{
    QObject::connect(sender, signal, receiver, [receiver, handler](const auto&... args) {
        guarded([&] {
            if constexpr (std::is_invocable_v<Handler, Receiver*, decltype(args)...>)
                std::invoke(handler, receiver, args...);
            else
                std::invoke(handler, receiver);
        });
    });
}
