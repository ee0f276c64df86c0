#include "controls/note.h"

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

// Its right edge lines up with the control's, and it ends two pixels above it. Shown anew each
// time, so that a second copy is heard too.
void Note::showAbove(const QWidget* control, const QString& text)
{
    hide();
    setText(text);
    setAccessibleName(text);
    adjustSize();
    const QPoint corner = control->mapTo(parentWidget(), QPoint(control->width(), 0));
    move(corner.x() - width(), corner.y() - height() - 2);
    show();
    raise();
    timer_.start();
}
