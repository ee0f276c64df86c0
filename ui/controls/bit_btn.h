// SPDX-License-Identifier: MIT
#pragma once

#include "controls/font_height.h"

#include <QPushButton>

// A push button with a glyph beside its caption and a font height in pixels.
class BitBtn : public QPushButton, public vcl::FontHeight<BitBtn> {
    Q_OBJECT
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)

public:
    using QPushButton::QPushButton;
};
