// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QWidget>

// Two stacked buttons, the upper raising upClick and the lower downClick, each a Qt button with
// auto-repeat: a click when released over the half pressed, repeats while held on it (after
// 400 ms, then every 100 ms), whatever keys are typed meanwhile. One focus stop for both: the focus
// sits on the half used last, so screen readers hear that button; the Up and Down keys (and Left
// and Right, as the glyphs point) act as the two halves and move the focus with them. A press lost
// to a menu or a modal window ends without a click.
class SpinButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap upGlyph READ upGlyph WRITE setUpGlyph)
    Q_PROPERTY(QPixmap downGlyph READ downGlyph WRITE setDownGlyph)

public:
    enum Half { Upper, Lower };

    explicit SpinButton(QWidget* parent = nullptr);

    QPixmap upGlyph() const { return glyph_[Upper]; }
    void setUpGlyph(const QPixmap& glyph);
    QPixmap downGlyph() const { return glyph_[Lower]; }
    void setDownGlyph(const QPixmap& glyph);

    QAbstractButton* button(Half half) const { return half_[half]; }
    QRect halfRect(Half half) const;

    // Clicks one half as its key does; the focus goes with it.
    void clickHalf(Half half);

    static constexpr int first_repeat_ms = 400;
    static constexpr int repeat_ms = 100;

signals:
    void upClick();
    void downClick();

protected:
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setGlyph(Half half, const QPixmap& glyph);
    void focusHalf(Half half);

    QAbstractButton* half_[2];
    QPixmap glyph_[2];
};
