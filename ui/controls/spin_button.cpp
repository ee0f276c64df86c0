#include "spin_button.h"

#include "vcl.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

// One half: a bevelled button with its glyph, pushed in while down. The focus belongs to the
// whole control, so the control says which half shows the focus mark.
class SpinHalf : public QAbstractButton {
public:
    SpinHalf(SpinButton* owner, SpinButton::Half half)
        : QAbstractButton(owner)
        , owner_(owner)
        , half_(half)
    {
        setFocusPolicy(Qt::NoFocus);
        setAutoRepeat(true);
        setAutoRepeatDelay(SpinButton::first_repeat_ms);
        setAutoRepeatInterval(SpinButton::repeat_ms);
    }

    QPixmap glyph;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionButton option;
        option.initFrom(this);
        option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
        QPoint at = rect().center() - QPoint(glyph.width() / 2 - 1, glyph.height() / 2 - 1);
        if (isDown())
            at += QPoint(1, 1);
        painter.drawPixmap(at, glyph);
        if (owner_->hasFocus() && owner_->focusedHalf() == half_)
            vcl::draw_focus_mark(painter, rect().adjusted(3, 3, -3, -3), palette());
    }

private:
    SpinButton* owner_;
    SpinButton::Half half_;
};

} // namespace

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent)
    , half_ { new SpinHalf(this, Upper), new SpinHalf(this, Lower) }
{
    setFocusPolicy(Qt::StrongFocus);
    half_[Upper]->setAccessibleName("Mensagem anterior");
    half_[Lower]->setAccessibleName("Próxima mensagem");
    for (Half half : { Upper, Lower }) {
        connect(half_[half], &QAbstractButton::pressed, this, [this, half] {
            focused_ = half;
            update();
            half_[Upper]->update();
            half_[Lower]->update();
        });
    }
    connect(half_[Upper], &QAbstractButton::clicked, this, &SpinButton::upClick);
    connect(half_[Lower], &QAbstractButton::clicked, this, &SpinButton::downClick);
}

void SpinButton::setUpGlyph(const QPixmap& glyph)
{
    setGlyph(Upper, glyph);
}

void SpinButton::setDownGlyph(const QPixmap& glyph)
{
    setGlyph(Lower, glyph);
}

void SpinButton::setGlyph(Half half, const QPixmap& glyph)
{
    glyph_[half] = glyph;
    static_cast<SpinHalf*>(half_[half])->glyph = glyph;
    half_[half]->update();
}

QRect SpinButton::halfRect(Half half) const
{
    const int upper_height = height() / 2;
    if (half == Upper)
        return QRect(0, 0, width(), upper_height);
    return QRect(0, upper_height, width(), height() - upper_height);
}

void SpinButton::resizeEvent(QResizeEvent*)
{
    for (Half half : { Upper, Lower })
        half_[half]->setGeometry(halfRect(half));
}

void SpinButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up)
        half_[Upper]->click();
    else if (event->key() == Qt::Key_Down)
        half_[Lower]->click();
    else
        QWidget::keyPressEvent(event);
}

void SpinButton::focusInEvent(QFocusEvent*)
{
    half_[focused_]->update();
}

void SpinButton::focusOutEvent(QFocusEvent* event)
{
    // A menu takes the focus for a moment; the press it interrupts is ended by the menu.
    if (event->reason() != Qt::PopupFocusReason)
        endPresses();
    half_[focused_]->update();
}

bool SpinButton::event(QEvent* event)
{
    const int type = event->type();
    if (type == QEvent::WindowBlocked || type == QEvent::Hide || type == vcl::press_lost_event())
        endPresses();
    return QWidget::event(event);
}

// setDown(false) also stops the repeat, and the release that may still come clicks nothing.
void SpinButton::endPresses()
{
    for (QAbstractButton* half : half_)
        half->setDown(false);
}
