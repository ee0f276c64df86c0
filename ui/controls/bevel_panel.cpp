// SPDX-License-Identifier: MIT
#include "controls/bevel_panel.h"

#include "controls/painting.h"

#include <QMouseEvent>
#include <QPainter>

namespace vcl {

void PanelLook::paint(QWidget& widget, const QString& caption) const
{
    QPainter painter(&widget);
    const QPalette& pal = widget.palette();
    const QColor face = resolve(color, pal);
    QRect r = widget.rect();
    draw_bevel(painter, r, bevel_outer, bevel_width, pal);
    painter.fillRect(r, face);
    r.adjust(border_width, border_width, -border_width, -border_width);
    draw_bevel(painter, r, bevel_inner, bevel_width, pal);
    if (!caption.isEmpty()) {
        painter.setPen(ink(font_color, face, pal, QPalette::ButtonText));
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption);
    }
}

} // namespace vcl

BevelPanel::BevelPanel(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BevelPanel::setCaption(const QString& caption)
{
    caption_ = caption;
    setAccessibleName(caption.trimmed()); // also tells screen readers of the change
    update();
}

void BevelPanel::paintEvent(QPaintEvent*)
{
    look().paint(*this, caption_);
}

PanelButton::PanelButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PanelButton::paintEvent(QPaintEvent*)
{
    look().paint(*this, text());
}

// The button's own press goes first, so that a handler that opens a menu finds it down, and the
// release that the menu's showing sends ends it.
void PanelButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        QAbstractButton::mousePressEvent(event);
    emit mouseDown(event->button());
    event->accept();
}

// Qt sends a release only to the widget that took its press, a lost one included.
void PanelButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        QAbstractButton::mouseReleaseEvent(event);
    emit mouseUp(event->button());
    event->accept();
}

void PanelButton::press()
{
    emit mouseDown(Qt::NoButton);
    click();
    emit mouseUp(Qt::NoButton);
}
