#pragma once

#include <QWidget>

// A 3-D panel: outer bevel, border, inner bevel, then a face in its colour with a centred
// caption. Children marked with an "align" property fill its client area. As a panel button it
// reports mouseDown and mouseUp for any button, and click for a left press released inside,
// before that mouseUp.
class BevelPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Bevel bevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(Bevel bevelInner READ bevelInner WRITE setBevelInner)
    Q_PROPERTY(int bevelWidth READ bevelWidth WRITE setBevelWidth)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QString color READ color WRITE setColor)
    Q_PROPERTY(QString fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)

public:
    enum Bevel { None, Lowered, Raised };
    Q_ENUM(Bevel)

    explicit BevelPanel(QWidget* parent = nullptr);

    Bevel bevelOuter() const { return bevel_outer_; }
    void setBevelOuter(Bevel bevel);
    Bevel bevelInner() const { return bevel_inner_; }
    void setBevelInner(Bevel bevel);
    int bevelWidth() const { return bevel_width_; }
    void setBevelWidth(int width);
    int borderWidth() const { return border_width_; }
    void setBorderWidth(int width);
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    QString color() const { return color_; }
    void setColor(const QString& color);
    QString fontColor() const { return font_color_; }
    void setFontColor(const QString& color);
    int fontHeight() const { return font_height_; }
    void setFontHeight(int height);

    // What is left inside the bevels and the border.
    QRect clientArea() const;

signals:
    void mouseDown(Qt::MouseButton button);
    void mouseUp(Qt::MouseButton button);
    void click();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();

    Bevel bevel_outer_ = Raised;
    Bevel bevel_inner_ = None;
    int bevel_width_ = 1;
    int border_width_ = 0;
    QString caption_;
    QString color_ = "clBtnFace";
    QString font_color_ = "clWindowText";
    int font_height_ = 0;
    bool left_pressed_ = false;
};
