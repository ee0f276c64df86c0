#include "windows/picture.h"

#include <QGuiApplication>
#include <QIcon>

QPixmap load_picture(const QString& path)
{
    // The reader takes the ratio from the file's "@2x" name.
    return QPixmap(qt_findAtNxFile(path, qApp->devicePixelRatio()));
}
