// SPDX-License-Identifier: MIT
#include "accessibility/unheard_selection.h"

#include <QAccessible>
#include <QTextEdit>

namespace {

const QObject* unheard = nullptr;
QAccessible::UpdateHandler next_handler = nullptr;

bool held_back(const QAccessibleEvent* event)
{
    return event->object() == unheard
        && (event->type() == QAccessible::TextSelectionChanged
            || event->type() == QAccessible::TextCaretMoved);
}

// Qt has no way to keep one widget's events from screen readers: for the moment of the change,
// every event goes through here. The others go on to the handler that was in place, or, with
// none, to the platform's bridge, which is where Qt sends them when no handler is installed.
void pass_on(QAccessibleEvent* event)
{
    if (held_back(event))
        return;
    if (next_handler) {
        next_handler(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&pass_on);
}

} // namespace

void select_all_unheard(QTextEdit& text)
{
    if (!QAccessible::isActive() || unheard) {
        text.selectAll();
        return;
    }
    unheard = &text;
    next_handler = QAccessible::installUpdateHandler(&pass_on);
    text.selectAll();
    QAccessible::installUpdateHandler(next_handler);
    next_handler = nullptr;
    unheard = nullptr;
}
