#include "windows/startup.h"

#include <QApplication>
#include <QIcon>

Startup::Startup(cartivo::MessageBrowser::Loader loader)
{
    QApplication::setApplicationName("Cartivo");
    // Wayland compositors find the desktop entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName("org.cartivo.Cartivo");
    QApplication::setWindowIcon(QIcon(":/pictures/icon.png")); // and its @2x file
    FormPrincipal = std::make_unique<TFormPrincipal>(std::move(loader));
    FormPrincipal->show();
}
