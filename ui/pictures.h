#pragma once

#include <QPixmap>
#include <QString>

// Reads one of the built-in PNG pictures with the PNG reader that Qt carries. Read by name
// alone, a picture makes Qt load every image-format plugin installed (GIF, ICO, JPEG...) to ask
// whether it reads PNG, before it turns to its own reader.
QPixmap builtin_picture(const QString& path);
