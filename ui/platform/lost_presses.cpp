// SPDX-License-Identifier: MIT
#include "platform/lost_presses.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <utility>

namespace {
bool ending = false; // while LostPresses sends its releases
}

bool is_lost_release(const QEvent* event)
{
    return ending && event->type() == QEvent::MouseButtonRelease;
}

bool LostPresses::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const auto holds
        = [&] { return holder_ && (widget == holder_ || widget->isAncestorOf(holder_)); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        // A press the child ignored goes on to its parent; the child still holds it.
        if ((held_ & button) && holds())
            break;
        // A menu's own presses end with the menu.
        if (widget->window()->windowType() == Qt::Popup)
            break;
        if (widget != holder_)
            held_ = {};
        holder_ = widget;
        held_ |= button;
        break;
    }
    case QEvent::MouseButtonRelease:
        held_ &= ~static_cast<QMouseEvent*>(event)->button();
        if (!held_)
            holder_ = nullptr;
        break;
    case QEvent::Show:
        if (widget->windowType() == Qt::Popup)
            end();
        break;
    case QEvent::WindowBlocked:
    case QEvent::Hide:
    case QEvent::FocusOut:
        if (holds())
            end();
        break;
    default:
        break;
    }
    return false;
}

void LostPresses::end()
{
    const QPointer<QWidget> holder = std::exchange(holder_, nullptr);
    Qt::MouseButtons held = std::exchange(held_, {});
    for (const Qt::MouseButton button : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton }) {
        if (!holder)
            return;
        if (!(held & button))
            continue;
        held &= ~button;
        const QPointF off(-1, -1);
        QMouseEvent lost(QEvent::MouseButtonRelease, off, holder->mapToGlobal(off), button, held,
            Qt::NoModifier);
        ending = true;
        QCoreApplication::sendEvent(holder, &lost);
        ending = false;
    }
}
