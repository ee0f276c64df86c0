// SPDX-License-Identifier: MIT
#include "platform/window_manager.h"

#include "platform/x11.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The Motif hints' fields (flags, functions, decorations, input mode, status) and bits.
constexpr std::size_t motif_fields = 5;
constexpr uint32_t motif_has_functions = 1u << 0;
constexpr uint32_t motif_all_functions = 1u << 0;
constexpr uint32_t motif_minimise = 1u << 3;

// The running window manager's name, as it gives it on its check window (EWMH).
QByteArray window_manager_name(xcb_connection_t* c)
{
    const std::vector<xcb_atom_t> atoms
        = x11_atoms(c, { "_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME", "UTF8_STRING" });
    const std::vector<uint32_t> check = x11_property(c, x11_root(c), atoms[0], XCB_ATOM_WINDOW);
    if (check.empty())
        return {};
    const auto cookie = xcb_get_property(c, false, check[0], atoms[1], atoms[2], 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    QByteArray name;
    if (reply && reply->format == 8)
        name = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
            xcb_get_property_value_length(reply));
    std::free(reply);
    return name;
}

// Qt writes a window's _MOTIF_WM_HINTS from its flags, as the window is made and at every change
// of its flags, and a window without a minimise button loses the minimise function with it:
// IceWM obeys that and refuses showMinimized(), and so does fluxbox now and then. The function is
// put back before the window first maps and after each of Qt's writes, the decorations left as
// Qt asked them. xfwm4 shows a minimise button for the function and minimises without it, so
// there Qt's hints stay.
class MinimiseAllowed : public QObject, public QAbstractNativeEventFilter {
public:
    MinimiseAllowed(QWidget* window, xcb_connection_t* connection)
        : QObject(window)
        , window_(window)
        , c_(connection)
        , hints_(x11_atom(connection, "_MOTIF_WM_HINTS"))
    {
        window->installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change->atom == hints_ && change->state == XCB_PROPERTY_NEW_VALUE
            && change->window == window_->internalWinId())
            allowMinimise(change->window);
        return false;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous() && window_->internalWinId())
            allowMinimise(xcb_window_t(window_->internalWinId()));
        return false;
    }

private:
    void allowMinimise(xcb_window_t id)
    {
        std::vector<uint32_t> hints = x11_property(c_, id, hints_, hints_);
        if (hints.size() < motif_fields || !(hints[0] & motif_has_functions)
            || (hints[1] & (motif_all_functions | motif_minimise))
            || window_manager_name(c_) == "Xfwm4")
            return;
        hints[1] |= motif_minimise;
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, hints_, hints_, 32,
            uint32_t(hints.size()), hints.data());
        xcb_flush(c_);
    }

    QWidget* window_; // the parent, which deletes this filter with it
    xcb_connection_t* c_;
    xcb_atom_t hints_;
};

// Where no window manager takes requests to activate a window (_NET_ACTIVE_WINDOW), Qt sets the
// X input focus itself, but only when a window asks to be active, as a modal dialog does as it
// shows. Nothing else gives a window the keyboard, and once the dialog has gone the X server gives
// it to the root window: keys then reach whatever window the pointer is over, and no shortcut
// works. So the window asks as it shows and as a modal window over it closes.
//
// Workaround(X11, Qt 6.4): Qt trusts a dead manager's hints — docs/qt-workarounds.md#wm-gone
//
// A window manager that dies (IceWM killed) leaves the focus on nothing and its _NET_SUPPORTED on
// the root, so Qt still asks it, and nobody answers: a click in the window then takes the
// keyboard, as under any window manager.
class KeyboardWithoutWindowManager : public QObject {
public:
    KeyboardWithoutWindowManager(QWidget* window, xcb_connection_t* connection)
        : QObject(window)
        , window_(window)
        , c_(connection)
    {
        const std::vector<xcb_atom_t> atoms = x11_atoms(
            connection, { "_NET_SUPPORTED", "_NET_ACTIVE_WINDOW", "_NET_SUPPORTING_WM_CHECK" });
        supported_ = atoms[0];
        active_window_ = atoms[1];
        check_ = atoms[2];
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_->windowHandle()) {
            // Every press in the window, whichever widget it goes to; none comes while a modal
            // window blocks it. Qt may still take the window for active, as no focus went to
            // another.
            if (event->type() == QEvent::MouseButtonPress && !windowManagerRunning()) {
                xcb_set_input_focus(
                    c_, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window_->winId()), XCB_CURRENT_TIME);
                xcb_flush(c_);
            }
            return false;
        }
        if (event->type() == QEvent::Show && !event->spontaneous() && window_->windowHandle())
            window_->windowHandle()->installEventFilter(this); // again is harmless
        if (((event->type() == QEvent::Show && !event->spontaneous())
                || event->type() == QEvent::WindowUnblocked)
            && !windowManagerActivates())
            window_->activateWindow();
        return false;
    }

private:
    // As Qt decides whom to ask.
    bool windowManagerActivates() const
    {
        const std::vector<uint32_t> supported
            = x11_property(c_, x11_root(c_), supported_, XCB_ATOM_ATOM);
        return std::find(supported.begin(), supported.end(), active_window_) != supported.end();
    }

    // A running window manager's check window exists and names itself (EWMH).
    bool windowManagerRunning() const
    {
        const std::vector<uint32_t> check = x11_property(c_, x11_root(c_), check_, XCB_ATOM_WINDOW);
        return !check.empty() && x11_property(c_, check[0], check_, XCB_ATOM_WINDOW) == check;
    }

    QWidget* window_; // the parent, which deletes this filter with it
    xcb_connection_t* c_;
    xcb_atom_t supported_ = XCB_ATOM_NONE, active_window_ = XCB_ATOM_NONE, check_ = XCB_ATOM_NONE;
};

} // namespace

void keep_minimise_allowed(QWidget* window)
{
    if (xcb_connection_t* c = x11_connection())
        new MinimiseAllowed(window, c);
}

void keep_keyboard_without_window_manager(QWidget* window)
{
    if (xcb_connection_t* c = x11_connection())
        new KeyboardWithoutWindowManager(window, c);
}
