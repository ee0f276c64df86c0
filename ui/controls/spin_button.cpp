#include "spin_button.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName("Mensagem anterior ou próxima");
    setAccessibleDescription("Seta para cima: anterior; seta para baixo: próxima");
    repeat_timer_.setSingleShot(false);
    connect(&repeat_timer_, &QTimer::timeout, this, &SpinButton::repeat);
}

void SpinButton::setUpGlyph(const QPixmap& glyph)
{
    up_glyph_ = glyph;
    update();
}

void SpinButton::setDownGlyph(const QPixmap& glyph)
{
    down_glyph_ = glyph;
    update();
}

QRect SpinButton::halfRect(Half half) const
{
    const int upper_height = height() / 2;
    if (half == Upper)
        return QRect(0, 0, width(), upper_height);
    if (half == Lower)
        return QRect(0, upper_height, width(), height() - upper_height);
    return {};
}

SpinButton::Half SpinButton::halfAt(QPoint point) const
{
    if (halfRect(Upper).contains(point))
        return Upper;
    if (halfRect(Lower).contains(point))
        return Lower;
    return NoHalf;
}

void SpinButton::clickHalf(Half half)
{
    focused_ = half;
    update();
    if (half == Upper)
        emit upClick();
    else if (half == Lower)
        emit downClick();
}

void SpinButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (Half half : { Upper, Lower }) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = halfRect(half);
        option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        option.state |= (pressed_ == half && pointer_on_pressed_) ? QStyle::State_Sunken
                                                                  : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
        const QPixmap& glyph = half == Upper ? up_glyph_ : down_glyph_;
        const QSize size = glyph.deviceIndependentSize().toSize(); // a 2x glyph is 16 wide too
        QPoint at = option.rect.center() - QPoint(size.width() / 2 - 1, size.height() / 2 - 1);
        if (option.state & QStyle::State_Sunken)
            at += QPoint(1, 1);
        painter.drawPixmap(at, glyph);
        if (hasFocus() && half == focused_) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = option.rect.adjusted(3, 3, -3, -3);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
}

void SpinButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = halfAt(event->position().toPoint());
    pointer_on_pressed_ = pressed_ != NoHalf;
    if (pressed_ != NoHalf) {
        focused_ = pressed_;
        repeat_timer_.start(first_repeat_ms);
    }
    update();
}

void SpinButton::mouseMoveEvent(QMouseEvent* event)
{
    const bool on = pressed_ != NoHalf && halfAt(event->position().toPoint()) == pressed_;
    if (on != pointer_on_pressed_) {
        pointer_on_pressed_ = on;
        update();
    }
}

void SpinButton::repeat()
{
    repeat_timer_.setInterval(repeat_ms);
    if (pointer_on_pressed_)
        clickHalf(pressed_);
}

void SpinButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    repeat_timer_.stop();
    const Half released = pressed_;
    const bool on = pressed_ != NoHalf && halfAt(event->position().toPoint()) == pressed_;
    pressed_ = NoHalf;
    pointer_on_pressed_ = false;
    update();
    if (on)
        clickHalf(released);
}

void SpinButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up)
        clickHalf(Upper);
    else if (event->key() == Qt::Key_Down)
        clickHalf(Lower);
    else
        QWidget::keyPressEvent(event);
}

void SpinButton::focusInEvent(QFocusEvent*)
{
    update();
}

void SpinButton::focusOutEvent(QFocusEvent*)
{
    update();
}
