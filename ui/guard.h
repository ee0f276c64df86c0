#pragma once

#include <QObject>

#include <functional>
#include <type_traits>

namespace vcl {

// Runs an event handler; whatever it throws goes to the application's exception event instead
// of unwinding through Qt, which is built without unwinding support.
void guarded(const std::function<void()>& handler);

// Connects `signal` to a handler of `receiver`, run through guarded(). A handler may take the
// signal's arguments or none.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
void on(Sender* sender, Signal signal, Receiver* receiver, Handler handler)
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

} // namespace vcl
