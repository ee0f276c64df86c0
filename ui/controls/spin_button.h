#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

// Two stacked buttons, the upper raising upClick and the lower downClick. A press clicks once
// when released over the same half and repeats while held on it (after 400 ms, then every
// 100 ms). With the focus, the Up and Down keys act as the two halves.
class SpinButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap upGlyph READ upGlyph WRITE setUpGlyph)
    Q_PROPERTY(QPixmap downGlyph READ downGlyph WRITE setDownGlyph)

public:
    enum Half { NoHalf, Upper, Lower };

    explicit SpinButton(QWidget* parent = nullptr);

    QPixmap upGlyph() const { return up_glyph_; }
    void setUpGlyph(const QPixmap& glyph);
    QPixmap downGlyph() const { return down_glyph_; }
    void setDownGlyph(const QPixmap& glyph);

    QRect halfRect(Half half) const;

    static constexpr int first_repeat_ms = 400;
    static constexpr int repeat_ms = 100;

signals:
    void upClick();
    void downClick();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    Half halfAt(QPoint point) const;
    void clickHalf(Half half);
    void repeat();

    QPixmap up_glyph_, down_glyph_;
    Half pressed_ = NoHalf; // the half the left button went down on
    bool pointer_on_pressed_ = false;
    Half focused_ = Upper; // where the focus rectangle is drawn
    QTimer repeat_timer_;
};
