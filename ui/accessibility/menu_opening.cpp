// SPDX-License-Identifier: MIT
#include "accessibility/menu_opening.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QMenu>
#include <QWindow>

// Qt 6.4 and 6.8 tell a menu's opening with an event that their AT-SPI bridge drops, and a focus
// only for an item that a key or the pointer highlights, so a menu opened without one is silent.
// The focus is told once the menu's window has the keyboard: told earlier, it comes before the
// main window's activation that Qt sends then, which takes a screen reader back to the window.
void tell_menu_opening(QMenu* menu)
{
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, menu, [menu](QWindow* focused) {
        if (!QAccessible::isActive() || !focused || focused != menu->windowHandle()
            || !menu->isVisible() || menu->activeAction())
            return;
        QAccessibleEvent event(menu, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    });
}
