#pragma once

// The small part of the old widget library's vocabulary that the window descriptions in
// resources/ speak: colours by name, font heights in pixels, children aligned to an edge of
// their parent, a window-wide popup menu, and one exception handler for every event handler.

#include "ansi.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include <functional>
#include <initializer_list>
#include <string>

class QMenu;
class QWidget;

namespace vcl {

// "clBtnFace", "clHighlight", "clHighlightText", "clWindowText" follow the palette, so they
// change with the user's colour scheme; "clBlack", "clWhite", "clGreen" and "#rrggbb" are fixed.
QColor color(const QString& name, const QPalette& palette);

// A negative height is the character height in pixels, as the old descriptions give it.
QFont with_height(QFont font, int height);

// Lays out the children whose dynamic property "align" is "alBottom", "alRight" or
// "alClient" inside `area`, in that order; same-edge children keep the order of their
// designed positions, the outermost first.
void align_children(QWidget* parent, QRect area);

// Opens `menu` at the pointer when the right button is released over `root` or any widget
// inside it, except the `excluded` ones and what lies inside those.
void attach_popup_menu(QWidget* root, QMenu* menu, std::initializer_list<QWidget*> excluded);

// Runs an event handler; whatever it throws goes to the application's exception handler
// instead of unwinding through Qt.
void guarded(const std::function<void()>& handler);

// The application's exception handler, installed by the main window and removed by it when it
// goes; without one, the exception is dropped.
void set_exception_handler(const void* owner, std::function<void()> handler);
void remove_exception_handler(const void* owner);
void handle_exception();

} // namespace vcl
