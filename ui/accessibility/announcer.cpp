// SPDX-License-Identifier: MIT
#include "accessibility/announcer.h"

#include <QAccessible>

Announcer::Announcer(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

Announcer* Announcer::of(const QWidget* widget)
{
    return widget->window()->findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// Sent from the notice, which never shows: Orca drops an event that comes within a tenth of a
// second of another of its kind, unless it comes from a notification.
void Announcer::announce(const QString& text)
{
    QAccessibleAnnouncementEvent event(this, text);
    QAccessible::updateAccessibility(&event);
}
#else
// For Qt before 6.8, which has no announcement event: Orca speaks a notification when it starts
// showing. A new name or description on the focused control would be quieter, but Qt 6.4 sends
// those changes without the new text and Orca 43 then speaks nothing.
void Announcer::announce(const QString& text)
{
    hide();
    setAccessibleName(text);
    show();
}
#endif
