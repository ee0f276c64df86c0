#pragma once

#include <QPixmap>
#include <QString>

// Loads one of the program's pictures, taking "name@2x.png" instead of "name.png" when a screen
// has a device pixel ratio above 1, by the rule QIcon uses for its files. QPixmap alone never
// looks for the 2x file, so the window descriptions load their pixmaps through this (their
// <pixmapfunction>).
QPixmap load_picture(const QString& path);
