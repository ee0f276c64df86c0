// SPDX-License-Identifier: MIT
#include "windows/startup.h"

#include "windows/picture.h"
#include <QApplication>

#include <QIcon>

Startup::Startup(cartivo::MessageBrowser::Loader loader)
{
    QApplication::setApplicationName("Cartivo");
    // Wayland compositors find the desktop entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName("org.cartivo.Cartivo");
    QApplication::setWindowIcon(window_icon());
    FormPrincipal = std::make_unique<TFormPrincipal>(std::move(loader));
    FormPrincipal->show();
}
