#include "picture.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>

QPixmap load_picture(const QString& path)
{
    return read_picture(qt_findAtNxFile(path, qApp->devicePixelRatio()));
}

QPixmap read_picture(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read()); // the "@2x" in a name sets the pixel ratio
}
