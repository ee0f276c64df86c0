// SPDX-License-Identifier: MIT
#include "platform/dialog_frame.h"

#include "platform/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

constexpr Qt::WindowStates larger_states = Qt::WindowMaximized | Qt::WindowFullScreen;

// X11: Qt knows the frame once the window manager has framed the window, and a top-level
// widget's move() then places the frame; before that, and without a window manager, it places the
// client area.
bool frame_known(const QWidget* window)
{
    return window->frameGeometry() != window->geometry();
}

QMargins frame_margins(const QWidget* window)
{
    const QRect frame = window->frameGeometry(), client = window->geometry();
    return { client.left() - frame.left(), client.top() - frame.top(),
        frame.right() - client.right(), frame.bottom() - client.bottom() };
}

// The frame the window manager last gave any of the program's windows: a window shown for the
// first time after another was framed (the dialog, made when first asked for) takes it until its
// own is known.
QMargins any_frame;

// By the frame Qt knows, else by `last_frame`, the window's frame at an earlier showing, else by
// the frame of another window, else by the client area. Where Qt knows no frame, move() places
// the client area, which is then put inside the frame's centred place.
void centre(QWidget* window, const QMargins& last_frame = {})
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const bool known = frame_known(window);
    if (known)
        any_frame = frame_margins(window);
    const QMargins margins = known ? QMargins() : last_frame.isNull() ? any_frame : last_frame;
    const QRect frame = window->frameGeometry().marginsAdded(margins);
    const QPoint corner = centred_top_left(frame.size(), screen->availableGeometry());
    if (frame.topLeft() != corner)
        window->move(corner + QPoint(margins.left(), margins.top()));
}

// The window is centred at every showing on X11 (not on Wayland, where the compositor places it).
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
            // Centred at every showing, by the frame where Qt knows it from the last one.
            if (!event->spontaneous() && !on_wayland_)
                place();
            break;
        case QEvent::Hide:
            // Qt forgets the frame between showings, and fluxbox sends no move once it has
            // framed the window again: the frame seen now stands in at the next showing.
            if (frame_known(window_))
                any_frame = last_frame_ = frame_margins(window_);
            break;
        case QEvent::Move:
            // The window manager has framed the window: Qt reads the frame at the first move that
            // follows, and the window goes where its frame is centred, once.
            if (event->spontaneous() && !placed_ && !on_wayland_)
                place();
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

    void place()
    {
        placed_ = frame_known(window_);
        centre(window_, last_frame_);
    }

    QWidget* window_;
    const bool on_wayland_;
    bool placed_ = false; // by its frame, at this showing
    QMargins last_frame_; // as the window manager framed it at the last showing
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
