#include "platform/dialog_frame.h"

#include "platform/placement.h"
#include "platform/x11.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr Qt::WindowStates larger_states = Qt::WindowMaximized | Qt::WindowFullScreen;

// The atoms the frame-extents request speaks in, asked of the server once, all in one go.
struct FrameAtoms {
    xcb_atom_t wm_check, supported, request, extents;
};

const FrameAtoms& frame_atoms(xcb_connection_t* c)
{
    static const FrameAtoms atoms = [c] {
        const std::vector<xcb_atom_t> a = x11_atoms(c,
            { "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                "_NET_FRAME_EXTENTS" });
        return FrameAtoms { a[0], a[1], a[2], a[3] };
    }();
    return atoms;
}

// The frame the window manager will put around `window`, asked before the window is mapped
// (the EWMH frame-extents request). Nothing without a window manager that answers it.
std::optional<QMargins> frame_extents(QWidget* window)
{
    xcb_connection_t* c = x11_connection();
    if (!c)
        return {};
    const xcb_window_t root = x11_root(c);
    const FrameAtoms& atom = frame_atoms(c);
    if (x11_property(c, root, atom.wm_check, XCB_ATOM_WINDOW).empty())
        return {};
    const std::vector<uint32_t> features = x11_property(c, root, atom.supported, XCB_ATOM_ATOM);
    if (std::find(features.begin(), features.end(), atom.request) == features.end())
        return {};

    const auto id = xcb_window_t(window->winId());
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = atom.request;
    xcb_send_event(c, false, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    // The answer is a property on the window; Qt reads the connection's events, so it is
    // looked for rather than waited for.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    do {
        const std::vector<uint32_t> e = x11_property(c, id, atom.extents, XCB_ATOM_CARDINAL);
        if (e.size() == 4)
            return QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
        QThread::msleep(1);
    } while (std::chrono::steady_clock::now() < give_up);
    return {};
}

// Before the frame is known the window is centred as if it had none.
void centre(QWidget* window, const std::optional<QMargins>& frame = {})
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    if (!frame) {
        window->move(centred_top_left(window->frameSize(), screen->availableGeometry()));
        return;
    }
    const QPoint corner
        = centred_top_left(window->size().grownBy(*frame), screen->availableGeometry());
    window->move(corner + QPoint(frame->left(), frame->top()));
}

// A window maximised or full screen asks to be normal again once the frame at the size it was
// given has gone out, which brings back its fixed size. A Wayland compositor that configures a
// window maximised expects that frame at the size it gave, and ends the program otherwise; Qt
// 6.4 holds a fixed-size window to its size (6.8 commits the compositor's), so there the native
// window may take any size, and any other size it is given (a drag on the edge of Qt's own
// frame) gives way to the fixed one at once.
class DialogFrame : public QObject {
public:
    explicit DialogFrame(QWidget* window)
        : QObject(window)
        , window_(window)
        , on_wayland_(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // A window's frame stays as the window manager first told it.
            if (!event->spontaneous()) {
                if (!frame_)
                    frame_ = frame_extents(window_);
                if (frame_)
                    centre(window_, frame_);
            }
            break;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0) // Qt 6.4's fixed size on Wayland
        case QEvent::PlatformSurface:
            if (on_wayland_ && window_->windowHandle())
                window_->windowHandle()->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
            break;
#endif
        case QEvent::Resize:
            if (on_wayland_ && !(window_->windowState() & larger_states)
                && givesWay(window_->size()))
                window_->resize(window_->maximumSize());
            break;
        case QEvent::WindowStateChange:
            // Qt 6.11 may already have painted the compositor's size before the state comes, so
            // a paint is asked for after it.
            if (window_->windowState() & larger_states) {
                restore_after_paint_ = true;
                window_->update();
            }
            break;
        case QEvent::Paint:
            // The frame at the size the compositor asked for goes out with this paint; asking
            // for the normal state any earlier would be taken for a change of mind before it.
            if (std::exchange(restore_after_paint_, false))
                QMetaObject::invokeMethod(
                    this,
                    [this] { window_->setWindowState(window_->windowState() & ~larger_states); },
                    Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A size in the normal state that gives way to the fixed one on Wayland.
    bool givesWay(QSize size) const
    {
        const QSize fixed = window_->maximumSize();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        return size != fixed; // any, as the native window may take any size
#else
        // Qt 6.11 takes the frame's margins off the size again when a window comes back from
        // full screen. A larger size may be a larger state's, which Qt 6.11 sends before the
        // state itself; Qt 6.8 keeps the larger sizes to the larger states itself.
        return size.width() < fixed.width() || size.height() < fixed.height();
#endif
    }

    QWidget* window_;
    const bool on_wayland_;
    std::optional<QMargins> frame_;
    bool restore_after_paint_ = false;
};

} // namespace

void keep_in_dialog_frame(QWidget* window)
{
    new DialogFrame(window);
    centre(window);
}

QPoint menu_point(QPoint at)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 11, 0)
    // Qt 6.11 on Wayland anchors a menu shown at a point to the right edge of a one-pixel box
    // there, so the menu would open a pixel right of the point.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        at.rx() -= 1;
#endif
    return at;
}
