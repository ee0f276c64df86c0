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
    const QResource resource(raw_name(path));
    const bool stored = resource.compressionAlgorithm() == QResource::NoCompression;
    const QByteArray raw = stored
        ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size())
        : resource.uncompressedData();
    quint32 size[2] = {};
    if (raw.size() < qsizetype(sizeof size))
        return {};
    std::memcpy(size, raw.constData(), sizeof size);
    if (raw.size() != qsizetype(sizeof size) + qsizetype(size[0]) * size[1] * 4)
        return {};
    QImage image(reinterpret_cast<const uchar*>(raw.constData()) + sizeof size, int(size[0]),
        int(size[1]), int(size[0]) * 4, QImage::Format_ARGB32_Premultiplied);
    // The pixmap shares the image's pixels: the program's own stored copy, read-only, or else a
    // copy of its own, as the uncompressed data goes with this function.
    if (!stored)
        image = image.copy();
    if (path.contains("@2x."))
        image.setDevicePixelRatio(2);
    // The pixels are not searched for see-through ones: the format says already.
    return QPixmap::fromImage(image, Qt::NoOpaqueDetection);
}
