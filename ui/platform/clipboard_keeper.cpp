// SPDX-License-Identifier: MIT
#include "platform/clipboard_keeper.h"

#include "platform/end_signals.h"
#include "platform/x11.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

namespace {

// As long as Qt waits for a clipboard manager's answer.
constexpr int answer_ms = 5000;
// A manager that already has the copy and is silent this long after being asked will not
// answer; one that answers asks for the contents at once.
constexpr int silence_ms = 200;
// How long a copy let go of waits for the manager to take the clipboard up.
constexpr int take_up_ms = 5000;

bool is_xcb(const QByteArray& event_type)
{
    return event_type == "xcb_generic_event_t";
}

int type_of(const void* message)
{
    return static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f;
}

// Windows of one connection carry its resource base.
uint32_t client_of(xcb_connection_t* connection, xcb_window_t window)
{
    return window & ~xcb_get_setup(connection)->resource_id_mask;
}

bool ours(xcb_connection_t* connection, xcb_window_t window)
{
    return window != XCB_WINDOW_NONE
        && client_of(connection, window) == xcb_get_setup(connection)->resource_id_base;
}

// Whether this program holds a selection, as the X server has it: Qt may still count one as its
// own that another program has taken (below).
bool holds(xcb_connection_t* connection, const char* selection)
{
    return ours(connection, x11_selection_owner(connection, selection));
}

#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)
// Workaround(X11, Qt 6.4–6.11): odd MULTIPLE lists overrun Qt — docs/qt-workarounds.md#multiple
//
// A MULTIPLE request asks for several targets at once, listed in pairs of a target and a
// property on the requestor's window. Qt copies the whole list into an array sized for whole
// pairs, so a list of an odd number of atoms writes past it; an empty list leaks; and as Qt
// serves each request with round trips to the X server, a client that asks faster than that
// grows Qt's event queue without bound. Such requests are refused here, before Qt sees them.
class MultipleRequests {
public:
    // Whether the request is refused; Qt is then not to see it.
    bool refused(xcb_connection_t* c, const xcb_selection_request_event_t& request)
    {
        if (!too_fast(client_of(c, request.requestor)) && well_formed(c, request))
            return false;
        xcb_selection_notify_event_t refusal {};
        refusal.response_type = XCB_SELECTION_NOTIFY;
        refusal.time = request.time;
        refusal.requestor = request.requestor;
        refusal.selection = request.selection;
        refusal.target = request.target;
        refusal.property = XCB_ATOM_NONE;
        xcb_send_event(c, false, request.requestor, XCB_EVENT_MASK_NO_EVENT,
            reinterpret_cast<const char*>(&refusal));
        xcb_flush(c);
        return true;
    }

private:
    // A list of one or more whole pairs of atoms.
    bool well_formed(xcb_connection_t* c, const xcb_selection_request_event_t& request)
    {
        if (atom_pair_ == XCB_ATOM_NONE)
            atom_pair_ = x11_atom(c, "ATOM_PAIR");
        // Asking for no value gives the property's type, format and length.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(c,
            xcb_get_property(
                c, false, request.requestor, request.property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
            nullptr);
        const bool whole_pairs = reply && reply->type == atom_pair_ && reply->format == 32
            && reply->bytes_after > 0 && reply->bytes_after % 8 == 0;
        std::free(reply);
        return whole_pairs;
    }

    // More than a burst of requests, or more than a steady rate, from one client: far more than
    // any program that pastes or saves the clipboard asks.
    bool too_fast(uint32_t client)
    {
        constexpr double burst = 64, per_second = 64;
        if (!clock_.isValid())
            clock_.start();
        const double now = clock_.elapsed() / 1000.0;
        Allowance& a = allowances_.try_emplace(client, Allowance { burst, now }).first->second;
        a.requests = std::min(burst, a.requests + (now - a.since) * per_second);
        a.since = now;
        if (a.requests < 1)
            return true;
        a.requests -= 1;
        return false;
    }

    struct Allowance {
        double requests; // how many may come now
        double since; // seconds
    };
    std::map<uint32_t, Allowance> allowances_;
    QElapsedTimer clock_;
    xcb_atom_t atom_pair_ = XCB_ATOM_NONE;
};
#endif

// Watches the clipboard from the start: which programs fetch the contents of the latest copy (a
// clipboard manager that keeps a history fetches each copy as it is made, and so has it before
// it is asked to save it), and the losses of a selection.
class ClipboardWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr*) override
    {
        if (!is_xcb(event_type))
            return false;
        xcb_connection_t* c = x11_connection();
        if (type_of(message) == XCB_SELECTION_REQUEST) {
            if (atoms_.empty())
                atoms_ = x11_atoms(c, { "CLIPBOARD", "TARGETS", "TIMESTAMP", "MULTIPLE" });
            const auto* request = static_cast<const xcb_selection_request_event_t*>(message);
#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)
            if (request->target == atoms_[3] && multiple_.refused(c, *request))
                return true;
#endif
            if (request->selection == atoms_[0]
                && std::find(atoms_.begin() + 1, atoms_.end(), request->target) == atoms_.end())
                fetchers_.insert(client_of(c, request->requestor));
        } else if (type_of(message) == XCB_SELECTION_CLEAR) {
            // X11, Qt 6.4 to 6.11 at least: Qt passes over the loss of a selection stamped with
            // the time of its own copy, as it is when the new owner took it at that time, and
            // goes on counting the selection as its own; as the program ends it would ask a
            // clipboard manager to save it, and wait 5 s for an answer that does not come.
            // Stamped a millisecond later, the loss reaches Qt.
            auto* clear = static_cast<xcb_selection_clear_event_t*>(message);
            if (!ours(c, x11_selection_owner(c, clear->selection)))
                ++clear->time;
        }
        return false;
    }
    bool fetched_by(uint32_t client) const
    {
        return fetchers_.count(client) > 0;
    }
    void forget()
    {
        fetchers_.clear();
    }

private:
    std::vector<xcb_atom_t> atoms_;
    std::set<uint32_t> fetchers_;
#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)
    MultipleRequests multiple_;
#endif
};

ClipboardWatch watch;

} // namespace

void watch_clipboard()
{
    if (!x11_connection())
        return;
    QCoreApplication::instance()->installNativeEventFilter(&watch);
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, [](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            watch.forget();
    });
}

namespace {

// Asks the clipboard manager to save the copy, as Qt would on its way out, with the event loop
// running, so that Qt serves the manager's requests as they come.
class Handover : public QAbstractNativeEventFilter {
public:
    enum Outcome { Saved, Refused, Taken, Silent, NoAnswer };

    Handover(xcb_connection_t* connection, xcb_window_t manager)
        : c_(connection)
        , manager_(client_of(connection, manager))
    {
        const auto atoms = x11_atoms(c_, { "CLIPBOARD", "CLIPBOARD_MANAGER", "SAVE_TARGETS" });
        clipboard_ = atoms[0];
        selection_ = atoms[1];
        save_targets_ = atoms[2];
        silence_.setSingleShot(true);
        QObject::connect(&silence_, &QTimer::timeout, [this] {
            if (watch.fetched_by(manager_))
                end(Silent);
        });
        bound_.setSingleShot(true);
        QObject::connect(&bound_, &QTimer::timeout, [this] { end(NoAnswer); });
    }

    Outcome run()
    {
        window_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, x11_root(c_), 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        qApp->installNativeEventFilter(this);
        if (holds(c_, "CLIPBOARD")) { // asked once the filter is in, so that no loss goes unseen
            // The property is one the window does not have: the manager saves every target.
            xcb_convert_selection(
                c_, window_, selection_, save_targets_, save_targets_, XCB_CURRENT_TIME);
            xcb_flush(c_);
            silence_.start(silence_ms);
            bound_.start(answer_ms);
            loop_.exec();
        } else {
            outcome_ = Taken;
        }
        qApp->removeNativeEventFilter(this);
        xcb_destroy_window(c_, window_);
        xcb_flush(c_);
        return outcome_;
    }

    bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr*) override
    {
        if (!is_xcb(event_type))
            return false;
        switch (type_of(message)) {
        case XCB_SELECTION_CLEAR:
            if (static_cast<const xcb_selection_clear_event_t*>(message)->selection == clipboard_)
                end(Taken);
            return false;
        case XCB_SELECTION_REQUEST: // the manager at work
            if (client_of(c_, static_cast<const xcb_selection_request_event_t*>(message)->requestor)
                == manager_)
                silence_.start(silence_ms);
            return false;
        case XCB_SELECTION_NOTIFY: {
            const auto* notify = static_cast<const xcb_selection_notify_event_t*>(message);
            if (notify->requestor != window_)
                return false;
            end(notify->property != XCB_ATOM_NONE ? Saved : Refused);
            return true;
        }
        default:
            return false;
        }
    }

private:
    void end(Outcome outcome)
    {
        outcome_ = outcome;
        silence_.stop();
        bound_.stop();
        loop_.quit();
    }

    xcb_connection_t* c_;
    uint32_t manager_;
    xcb_atom_t clipboard_, selection_, save_targets_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    QEventLoop loop_;
    QTimer silence_, bound_;
    Outcome outcome_ = NoAnswer;
};

// A manager that has the copy and does not answer takes the clipboard up once its owner lets go
// of it (as when the owner ends); where none does, the copy is taken back.
bool taken_up_when_let_go(xcb_connection_t* c)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard->text();
    clipboard->clear();
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(clipboard, &QClipboard::changed, &loop, &QEventLoop::quit);
    bound.start(take_up_ms);
    while (x11_selection_owner(c, "CLIPBOARD") == XCB_WINDOW_NONE && bound.isActive())
        loop.exec();
    if (x11_selection_owner(c, "CLIPBOARD") != XCB_WINDOW_NONE)
        return true;
    clipboard->setText(text);
    return false;
}

// The hand-over is made here rather than left to Qt as the program ends: Qt ends it only on the
// manager's answer, waiting up to 5 s for one that never comes, and keeps nothing when none comes.
bool handed_over(xcb_connection_t* c)
{
    const xcb_window_t manager = x11_selection_owner(c, "CLIPBOARD_MANAGER");
    if (manager == XCB_WINDOW_NONE)
        return false;
    switch (Handover(c, manager).run()) {
    case Handover::Saved:
    case Handover::Taken:
        return true;
    case Handover::Silent:
        return taken_up_when_let_go(c);
    case Handover::Refused:
    case Handover::NoAnswer:
        return false;
    }
    return false;
}

// Ends the loop when another program takes the clipboard.
class ClipboardLoss : public QAbstractNativeEventFilter {
public:
    ClipboardLoss(xcb_connection_t* connection, QEventLoop& loop)
        : clipboard_(x11_atom(connection, "CLIPBOARD"))
        , loop_(loop)
    {
    }

    bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr*) override
    {
        if (is_xcb(event_type) && type_of(message) == XCB_SELECTION_CLEAR
            && static_cast<const xcb_selection_clear_event_t*>(message)->selection == clipboard_)
            loop_.quit();
        return false;
    }

private:
    xcb_atom_t clipboard_;
    QEventLoop& loop_;
};

void serve_until_taken(xcb_connection_t* c)
{
    QEventLoop loop;
    ClipboardLoss loss(c, loop);
    quit_on_end_signals(&loop); // the session is ending: nobody is left to paste
    qApp->installNativeEventFilter(&loss);
    // Asked once the filter is in, so that no loss goes unseen.
    if (holds(c, "CLIPBOARD") && !end_signal_received()) {
        // Idle threads of Qt's pool would wake up once more to end; they end now.
        QThreadPool::globalInstance()->waitForDone();
        loop.exec();
    }
    qApp->removeNativeEventFilter(&loss);
}

} // namespace

void keep_clipboard_until_taken()
{
    // On Wayland the compositor decides what becomes of a copy whose client has gone (weston
    // keeps it), and Qt does not report there that another client took the clipboard.
    xcb_connection_t* c = x11_connection();
    if (!c)
        return;
    if (!holds(c, "CLIPBOARD") || !handed_over(c))
        serve_until_taken(c);
    // Managers save the clipboard alone; Qt would still ask one to save for the middle click's
    // selection, and wait for its answer.
    if (holds(c, "PRIMARY"))
        QGuiApplication::clipboard()->clear(QClipboard::Selection);
}
