#pragma once

#include <QPixmap>
#include <QString>

// Loads one of the program's pictures, taking "name@2x.png" instead of "name.png" when a screen
// has a device pixel ratio above 1, by the rule QIcon uses for its files. QPixmap alone never
// looks for the 2x file, so the window descriptions load their pixmaps through this (their
// <pixmapfunction>).
QPixmap load_picture(const QString& path);

// Reads one built-in picture, named by its artwork ("name.png" or "name@2x.png"). The program
// holds each one ready to draw (tools/pictures/raw_picture.cpp), so reading it is a copy: no
// decoding, and no image-format plugin loaded to ask whether it reads the file.
QPixmap read_picture(const QString& path);
