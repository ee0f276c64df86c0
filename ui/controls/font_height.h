// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

#include <algorithm>
#include <cstdlib>

namespace vcl {

// A negative height is the character height in pixels, as the old descriptions give it.
inline QFont with_height(QFont font, int height)
{
    font.setPixelSize(std::max(1, std::abs(height)));
    return font;
}

// The descriptions' font height, for any control with a font.
template <typename Control> class FontHeight {
public:
    int fontHeight() const { return height_; }
    void setFontHeight(int height)
    {
        height_ = height;
        auto& control = static_cast<Control&>(*this);
        control.setFont(with_height(control.font(), height));
    }

private:
    int height_ = 0;
};

} // namespace vcl
