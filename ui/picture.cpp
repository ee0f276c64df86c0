#include "picture.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QResource>

#include <cstring>

namespace {
// The built-in copy of the artwork "name.png": "name.argb".
QString raw_name(const QString& path)
{
    return path.endsWith(".png") ? path.chopped(4) + ".argb" : path;
}
}

QPixmap load_picture(const QString& path)
{
    return read_picture(qt_findAtNxFile(raw_name(path), qApp->devicePixelRatio()));
}

QPixmap read_picture(const QString& path)
{
    const QResource raw(raw_name(path));
    quint32 size[2] = {};
    if (!raw.isValid() || raw.compressionAlgorithm() != QResource::NoCompression
        || raw.size() < qint64(sizeof size))
        return {};
    std::memcpy(size, raw.data(), sizeof size);
    if (raw.size() != qint64(sizeof size) + qint64(size[0]) * size[1] * 4)
        return {};
    QImage image(raw.data() + sizeof size, int(size[0]), int(size[1]), int(size[0]) * 4,
        QImage::Format_ARGB32_Premultiplied);
    if (path.contains("@2x."))
        image.setDevicePixelRatio(2);
    // A copy, as the resource is read-only; the pixels are not searched for see-through ones,
    // since the format says already.
    return QPixmap::fromImage(image, Qt::NoOpaqueDetection);
}
