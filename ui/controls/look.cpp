// SPDX-License-Identifier: MIT
#include "controls/look.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vcl {

QColor resolve(Color color, const QPalette& palette)
{
    switch (color) {
    case clBtnFace:
        return palette.color(QPalette::Button);
    case clHighlight:
        return palette.color(QPalette::Highlight);
    case clHighlightText:
        return palette.color(QPalette::HighlightedText);
    case clWindowText:
        return palette.color(QPalette::WindowText);
    case clBlack:
        return QColor(0, 0, 0);
    case clWhite:
        return QColor(255, 255, 255);
    case clGreen:
        return QColor(0, 128, 0);
    case clOrange:
        return QColor(255, 128, 0);
    case clLightYellow:
        return QColor(255, 255, 128);
    }
    return {};
}

} // namespace vcl

static bool is_system(vcl::Color color)
{
    using namespace vcl;
    return color == clBtnFace || color == clHighlight || color == clHighlightText
        || color == clWindowText;
}

static double luminance(const QColor& c)
{
    const auto channel
        = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ink(vcl::Color text, const QColor& face, const QPalette& palette, QPalette::ColorRole role)
{
    const QColor wanted = vcl::resolve(text, palette);
    if (is_system(text) || contrast(wanted, face) >= 4.5)
        return wanted;
    return palette.color(role);
}

SchemeColors::SchemeColors(QWidget* control, std::function<void(QPalette&)> make)
    : QObject(control)
    , control_(control)
    , make_(std::move(make))
{
    control->installEventFilter(this);
}

void SchemeColors::apply()
{
    applying_ = true;
    QPalette pal = control_->parentWidget() ? control_->parentWidget()->palette() : QPalette();
    make_(pal);
    control_->setPalette(pal);
    applying_ = false;
}

bool SchemeColors::eventFilter(QObject*, QEvent* event)
{
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        && !applying_)
        apply();
    return false;
}
