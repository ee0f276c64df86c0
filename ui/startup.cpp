#include "startup.h"

#include "pictures.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>

Startup::Startup()
{
    QApplication::setApplicationName("Cartivo");
    QApplication::setWindowIcon(QIcon(builtin_picture(":/pictures/icon.png")));
    FormPrincipal = std::make_unique<TFormPrincipal>();
    FormPrincipal->installEventFilter(this);
    FormPrincipal->show();
}

void Startup::finish()
{
    if (CaixaSobre)
        return;
    CaixaSobre = std::make_unique<TCaixaSobre>(FormPrincipal.get());
    FormPrincipal->setCaixaSobre(CaixaSobre.get());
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
