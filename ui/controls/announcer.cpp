#include "controls/announcer.h"

Announcer::Announcer(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

// Orca speaks a notification when it starts showing. A new name or description on the focused
// control would be quieter, but Qt 6.4 sends those changes without the new text and Orca 43
// then speaks nothing.
void Announcer::announce(const QString& text)
{
    hide();
    setAccessibleName(text);
    show();
}
