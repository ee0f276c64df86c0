#include "platform/clipboard_keeper.h"

#include "platform/x11.h"

#include <QAbstractNativeEventFilter>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThreadPool>

namespace {

// Qt passes over a loss of the clipboard whose time stamp is no later than that of its own
// copy, as another program's can be when both came in the same millisecond, and would then still
// take the clipboard for its own. So the X server is asked, and its loss events are watched.

// Windows of this connection carry its resource base.
bool holds_clipboard(xcb_connection_t* connection)
{
    const xcb_window_t owner = x11_selection_owner(connection, "CLIPBOARD");
    const xcb_setup_t* setup = xcb_get_setup(connection);
    return owner != XCB_WINDOW_NONE
        && (owner & ~setup->resource_id_mask) == setup->resource_id_base;
}

// Ends the loop when another program takes the clipboard.
class ClipboardLoss : public QAbstractNativeEventFilter {
public:
    ClipboardLoss(xcb_connection_t* connection, QEventLoop& loop)
        : clipboard_(x11_atom(connection, "CLIPBOARD"))
        , loop_(loop)
    {
    }

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_SELECTION_CLEAR
            && reinterpret_cast<const xcb_selection_clear_event_t*>(event)->selection == clipboard_)
            loop_.quit();
        return false;
    }

private:
    xcb_atom_t clipboard_;
    QEventLoop& loop_;
};

} // namespace

void keep_clipboard_until_taken()
{
    // On Wayland the compositor decides what becomes of a copy whose client has gone (weston
    // keeps it), and Qt does not report there that another client took the clipboard.
    xcb_connection_t* c = x11_connection();
    if (!c || x11_selection_owner(c, "CLIPBOARD_MANAGER") != XCB_WINDOW_NONE)
        return;
    QEventLoop loop;
    ClipboardLoss loss(c, loop);
    qApp->installNativeEventFilter(&loss);
    if (holds_clipboard(c)) { // asked once the filter is in, so that no loss goes unseen
        // Idle threads of Qt's pool would wake up once more to end; they end now.
        QThreadPool::globalInstance()->waitForDone();
        loop.exec();
    }
    qApp->removeNativeEventFilter(&loss);
}
