#include "picture.h"

#include <QGuiApplication>
#include <QIcon>

QPixmap load_picture(const QString& path)
{
    // The reader sets the device pixel ratio from the "@2x" in the name.
    return QPixmap(qt_findAtNxFile(path, qApp->devicePixelRatio()));
}
