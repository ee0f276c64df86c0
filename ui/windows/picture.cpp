// SPDX-License-Identifier: MIT
#include "windows/picture.h"

#include <QGuiApplication>
#include <QIcon>

QPixmap load_picture(const QString& path)
{
    // The reader takes the ratio from the file's "@2x" name.
    return QPixmap(qt_findAtNxFile(path, qApp->devicePixelRatio()));
}

QIcon window_icon()
{
    QIcon icon;
    for (const char* size : { "_16", "_24", "", "_48", "@2x", "_128", "_256" }) {
        // Each by its own pixels: taken for a 2x picture of 32, the 64-pixel one would be
        // passed over for the 128 scaled down.
        QPixmap picture(QStringLiteral(":/pictures/icon%1.png").arg(QLatin1String(size)));
        picture.setDevicePixelRatio(1);
        icon.addPixmap(picture);
    }
    return icon;
}
