// SPDX-License-Identifier: MIT
#include "controls/spin_button.h"

#include "controls/painting.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// One half: a square button face with a raised bevel and its glyph, sunken while down, as the
// old library's controls are drawn, and the control's focus when it is the half used last.
class SpinHalf : public QAbstractButton {
public:
    explicit SpinHalf(SpinButton* owner)
        : QAbstractButton(owner)
    {
        setFocusPolicy(Qt::ClickFocus);
        setAutoRepeat(true);
        setAutoRepeatDelay(SpinButton::first_repeat_ms);
        setAutoRepeatInterval(SpinButton::repeat_ms);
    }

    QPixmap glyph;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QRect face = rect();
        vcl::draw_bevel(painter, face, isDown() ? vcl::bvLowered : vcl::bvRaised, 2, palette());
        painter.fillRect(face, palette().color(QPalette::Button));
        const QSize size = glyph.deviceIndependentSize().toSize(); // a 2x glyph is 16 wide too
        QPoint at = rect().center() - QPoint(size.width() / 2 - 1, size.height() / 2 - 1);
        if (isDown())
            at += QPoint(1, 1);
        painter.drawPixmap(at, glyph);
        if (hasFocus())
            draw_focus_mark(painter, rect().adjusted(3, 3, -3, -3), palette());
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        pressing_key_ = 0;
        QAbstractButton::mousePressEvent(event);
    }

    // The arrow keys belong to the whole control; Space presses this half as on any button.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down
            || event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
            event->ignore();
            return;
        }
        const bool was_down = isDown();
        QAbstractButton::keyPressEvent(event);
        if (!was_down && isDown())
            pressing_key_ = event->key();
    }

    // Qt's button stops its repeat on any key release it gets, even while the mouse holds it
    // (Qt 6.4 and 6.8): only the release of the key that began the press goes to it.
    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (isDown() && event->key() != pressing_key_)
            event->ignore();
        else
            QAbstractButton::keyReleaseEvent(event);
    }

private:
    int pressing_key_ = 0; // the key that began the press, none for the mouse
};

} // namespace

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent)
    , half_ { new SpinHalf(this), new SpinHalf(this) }
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName("Mensagem anterior ou próxima");
    focusHalf(Upper);
    half_[Upper]->setAccessibleName("Mensagem anterior");
    half_[Lower]->setAccessibleName("Próxima mensagem");
    for (Half half : { Upper, Lower }) {
        QAbstractButton* button = half_[half];
        connect(button, &QAbstractButton::pressed, this, [this, half] { focusHalf(half); });
        // Qt leaves the repeat timer running after a click that no mouse held (a screen reader's
        // press action, seen on Qt 6.4 and 6.8); turning the repeat off and on stops it.
        connect(button, &QAbstractButton::clicked, this, [button] {
            if (!button->isDown()) {
                button->setAutoRepeat(false);
                button->setAutoRepeat(true);
            }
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

// Only the half used last is a Tab stop, so that the control stays one.
void SpinButton::focusHalf(Half half)
{
    const bool had_focus = hasFocus();
    half_[half]->setFocusPolicy(Qt::StrongFocus);
    half_[1 - half]->setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(half_[half]);
    if (had_focus && !half_[half]->hasFocus())
        half_[half]->setFocus(Qt::OtherFocusReason);
}

void SpinButton::clickHalf(Half half)
{
    focusHalf(half);
    half_[half]->click();
}

// The glyphs point left and right, so Left and Right work as Up and Down do.
void SpinButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Left)
        clickHalf(Upper);
    else if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Right)
        clickHalf(Lower);
    else
        QWidget::keyPressEvent(event);
}
