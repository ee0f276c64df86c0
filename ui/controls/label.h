#pragma once

#include <QLabel>

// A caption on its parent's face (transparent) or on a face of its own colour.
class Label : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString color READ color WRITE setColor)
    Q_PROPERTY(QString fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)

public:
    explicit Label(QWidget* parent = nullptr);

    QString color() const { return color_; } // empty: transparent
    void setColor(const QString& color);
    QString fontColor() const { return font_color_; }
    void setFontColor(const QString& color);
    int fontHeight() const { return font_height_; }
    void setFontHeight(int height);

private:
    void applyColors();

    QString color_;
    QString font_color_ = "clWindowText";
    int font_height_ = 0;
};
