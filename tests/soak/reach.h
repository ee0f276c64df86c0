#pragma once

// Where the soak reaches into a control rather than through the window: which widgets it
// aims at and how it tells that a control shows a press. Nothing else in the soak knows how
// the controls are built, so a control rebuilt on other Qt classes changes only this file.

#include "spin_button.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <map>
#include <memory>

namespace reach {

// The rectangle of an arrow half, in the coordinates of the spin control.
inline QRect half_rect(const SpinButton* spin, SpinButton::Half half)
{
    return spin->halfRect(half);
}

// The arrows paint each half through the style; this style notes whether a half was last
// painted sunken, which is how the control shows that it holds a press.
class PressProbe : public QProxyStyle {
public:
    explicit PressProbe(const QString& base)
        : QProxyStyle(QStyleFactory::create(base))
    {
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override
    {
        if (element == CE_PushButtonBevel)
            sunken_[{ option->rect.top(), option->rect.height() }] = option->state & State_Sunken;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    bool sunken(QRect r) const
    {
        const auto it = sunken_.find({ r.top(), r.height() });
        return it != sunken_.end() && it->second;
    }
    void forget() const { sunken_.clear(); }

private:
    mutable std::map<std::pair<int, int>, bool> sunken_;
};

// The caller keeps the style until the control is gone.
inline std::unique_ptr<QStyle> watch_presses(SpinButton* spin)
{
    auto probe = std::make_unique<PressProbe>(spin->style()->name());
    spin->setStyle(probe.get());
    return probe;
}

inline bool half_shows_press(SpinButton* spin, SpinButton::Half half)
{
    auto* probe = static_cast<const PressProbe*>(spin->style());
    probe->forget();
    QImage canvas(spin->size(), QImage::Format_ARGB32_Premultiplied);
    spin->render(&canvas);
    return probe->sunken(spin->halfRect(half));
}

// A panel button shows a press in the highlight colour.
inline bool panel_shows_press(const QWidget* panel)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(panel); button && button->isDown())
        return true;
    return panel->property("color").toString() == "clHighlight";
}

} // namespace reach
