#pragma once

// The small part of the old widget library's vocabulary that the window descriptions in
// resources/ speak: typed colours, bevels, font heights in pixels, a window-wide popup menu,
// presses lost to a modal window, and one guard for every event handler.

#include "ansi.h"

#include <QColor>
#include <QFont>
#include <QMouseEvent>
#include <QObject>
#include <QPalette>
#include <QString>

#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>

class QMenu;
class QPainter;
class QWidget;

namespace vcl {
Q_NAMESPACE

// The system colours follow the palette, so they change with the user's colour scheme; the
// others are fixed RGB values. A name that is not here fails to compile where uic uses it.
enum Color {
    clBtnFace,
    clHighlight,
    clHighlightText,
    clWindowText,
    clBlack, // RGB(0, 0, 0)
    clWhite, // RGB(255, 255, 255)
    clGreen, // RGB(0, 128, 0)
    clOrange, // RGB(255, 128, 0)
    clLightYellow, // RGB(255, 255, 128)
};
Q_ENUM_NS(Color)

enum Bevel { bvNone, bvLowered, bvRaised };
Q_ENUM_NS(Bevel)

QColor resolve(Color color, const QPalette& palette);
QString name(Color color);
bool is_system(Color color);

// WCAG contrast ratio of two colours, 1 to 21.
double contrast(const QColor& a, const QColor& b);

// The colour to write `text` in on `face`. A fixed text colour that would be hard to read on a
// face from the user's scheme (under 4.5:1) gives way to the scheme's own text colour `role`.
QColor ink(Color text, const QColor& face, const QPalette& palette, QPalette::ColorRole role);

// The keyboard focus mark: a thin frame in the scheme's text colour, which stands out from any
// face of that scheme, unlike the style's faint tint.
void draw_focus_mark(QPainter& painter, const QRect& rect, const QPalette& palette);

// A negative height is the character height in pixels, as the old descriptions give it.
QFont with_height(QFont font, int height);

// The descriptions' font height, for any control with a font.
template <typename Control> class FontHeight {
public:
    int fontHeight() const { return height_; }
    void setFontHeight(int height)
    {
        height_ = height;
        auto& control = static_cast<Control&>(*this);
        control.setFont(with_height(control.font(), height));
    }

private:
    int height_ = 0;
};

// Opens `menu` at the pointer when the right button is released over `root` or any widget
// inside it, except the `excluded` ones and what lies inside those. Whenever any popup shows,
// the presses held in `root` end (see end_presses).
void attach_popup_menu(QWidget* root, QMenu* menu, std::initializer_list<QWidget*> excluded);

// A press whose release will never come, because a menu or a modal window took the mouse or
// the control was hidden. The controls that keep a pressed state drop it on any event for which
// ends_presses() holds: their window blocked, their hiding, or the one end_presses() sends to
// `root` and everything inside it.
bool ends_presses(const QEvent* event);
void end_presses(QWidget* root);

// A left release on no control: Qt's widgets take it to forget a press whose own release went
// elsewhere.
QMouseEvent lost_release();

// Runs an event handler; whatever it throws goes to the application's exception handler
// instead of unwinding through Qt, which is built without unwinding support.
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

// The application's exception handler, installed by the main window and removed by it when it
// goes. Without one, or when the handler itself fails, the failure is written to stderr.
void set_exception_handler(const void* owner, std::function<void()> handler);
void remove_exception_handler(const void* owner);
void handle_exception();

} // namespace vcl
