// SPDX-License-Identifier: MIT
// The floor the program is measured against: Qt and one empty window of the main window's size.
#include "first_frame.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    FirstFrame frame(argc, argv);
    QWidget window;
    window.setFixedSize(586, 309);
    window.show();
    return application.exec();
}
