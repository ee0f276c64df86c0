// Turns a picture into the form the program draws from, so that reading it is a copy: its width
// and height (32 bits each, in this machine's byte order), then its pixels, premultiplied
// ARGB32 rows with no padding.
//   raw_picture INPUT.png OUTPUT
#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: raw_picture INPUT OUTPUT\n");
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1]))
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (image.isNull() || !out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "raw_picture: cannot turn %s into %s\n", argv[1], argv[2]);
        return 1;
    }
    const quint32 size[2] = { quint32(image.width()), quint32(image.height()) };
    out.write(reinterpret_cast<const char*>(size), sizeof size);
    for (int y = 0; y < image.height(); ++y)
        out.write(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    return out.error() == QFile::NoError ? 0 : 1;
}
