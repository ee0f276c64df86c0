// SPDX-License-Identifier: MIT
#include "controls/note.h"

// A label in tooltip colours that showAt fills, places and shows, until a single-shot timer hides
// it.
Note::Note(QWidget* parent)
    : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAlignment(Qt::AlignCenter);
    setMargin(3);
    setFrameShape(QFrame::Box);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    timer_.setSingleShot(true);
    timer_.setInterval(shown_ms);
    connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

// Shown anew each time, so that a second copy is heard too.
void Note::showAt(QPoint corner, const QString& text)
{
    hide();
    setText(text);
    setAccessibleName(text);
    adjustSize();
    // The corner pixel belongs to the note: x 99 with width 40 covers 60 to 99.
    move(corner.x() - width() + 1, corner.y() - height() + 1);
    show();
    raise();
    // Restarts a running timer, so a new text gets its full time.
    timer_.start();
}
