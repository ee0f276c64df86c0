#pragma once

#include "vcl.h"

#include <QPushButton>

// A push button with a glyph beside its caption and a font height in pixels.
class BitBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)

public:
    using QPushButton::QPushButton;

    int fontHeight() const { return font_height_; }
    void setFontHeight(int height)
    {
        font_height_ = height;
        setFont(vcl::with_height(font(), height));
    }

private:
    int font_height_ = 0;
};
