// SPDX-License-Identifier: MIT
#pragma once

// Where the soak reaches into a control rather than through the window: which widgets it
// aims at and how it tells that a control shows a press. Nothing else in the soak knows how
// the controls are built, so a control rebuilt on other Qt classes changes only this file.

#include "controls/bevel_panel.h"
#include "controls/spin_button.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QTextEdit>

namespace reach {

// The rectangle of an arrow half, in the coordinates of the spin control.
inline QRect half_rect(const SpinButton* spin, SpinButton::Half half)
{
    return spin->halfRect(half);
}

// Each half is a Qt button, drawn pushed in while it is down.
inline bool half_shows_press(SpinButton* spin, SpinButton::Half half)
{
    return spin->button(half)->isDown();
}

// A panel button shows a press in the highlight colour.
inline bool panel_shows_press(const QWidget* panel)
{
    auto* button = qobject_cast<const PanelButton*>(panel);
    return button && (button->isDown() || button->color() == vcl::clHighlight);
}

// A text area runs a timer only while a selection is dragged past its edge; with no button held
// one still running scrolls and selects by itself.
inline bool text_area_scrolls(QWidget* area)
{
    return qobject_cast<QTextEdit*>(area)
        && !QAbstractEventDispatcher::instance()->registeredTimers(area).isEmpty();
}

} // namespace reach
