#include "pictures.h"

#include <QImageReader>

QPixmap builtin_picture(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}
