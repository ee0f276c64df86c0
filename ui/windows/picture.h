// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// Loads one of the program's pictures, taking "name@2x.png" instead of "name.png" when a screen
// has a device pixel ratio above 1, by the rule QIcon uses for its files. QPixmap alone never
// looks for the 2x file, so the window descriptions load their pixmaps through this (their
// <pixmapfunction>).
QPixmap load_picture(const QString& path);

// The program's icon in every size the picture maker drew, 16 to 256 pixels, so that title bars,
// task bars and window switchers each take one drawn at their size rather than one scaled.
QIcon window_icon();
