// SPDX-License-Identifier: MIT
// What drawing text costs in Qt alone: the bare window with one line of text in the face the
// program's captions resolve to, so that a font is looked up, loaded, shaped and drawn.
#include "first_frame.h"

#include <QLabel>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    FirstFrame frame(argc, argv);
    QWidget window;
    window.setFixedSize(586, 309);
    QLabel line("F1 = Ajuda", &window);
    QFont font("Liberation Sans");
    font.setPixelSize(13);
    font.setBold(true);
    line.setFont(font);
    line.move(8, 8);
    window.show();
    return application.exec();
}
