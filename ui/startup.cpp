#include "startup.h"

#include "picture.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>

Startup::Startup()
{
    QApplication::setApplicationName("Cartivo");
    // Wayland compositors find the desktop entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName("org.cartivo.Cartivo");
    QIcon icon;
    for (const char* picture : { ":/pictures/icon.png", ":/pictures/icon@2x.png" })
        icon.addPixmap(read_picture(picture));
    QApplication::setWindowIcon(icon);
    // QTextEdit lays out its empty document in the application's font while it is built, before
    // the description gives the message area its face. With that face, the one the descriptions
    // name, as the application's font until the first frame is out, the window loads one face
    // instead of two; what shows no text of its own gets the desktop's font back then.
    desktop_font_ = QGuiApplication::font();
    QFont face("Liberation Sans");
    face.setPixelSize(13);
    face.setBold(true);
    QGuiApplication::setFont(face);
    FormPrincipal = std::make_unique<TFormPrincipal>();
    FormPrincipal->installEventFilter(this);
    FormPrincipal->show();
}

void Startup::finish()
{
    if (CaixaSobre)
        return;
    QGuiApplication::setFont(desktop_font_);
    CaixaSobre = new TCaixaSobre(FormPrincipal.get());
    FormPrincipal->setCaixaSobre(CaixaSobre);
}

// The frame is painted and flushed inside the event that delivers this first paint, so a call
// queued from here runs after it.
bool Startup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &Startup::finish, Qt::QueuedConnection);
    }
    return false;
}
