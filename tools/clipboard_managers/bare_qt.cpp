// SPDX-License-Identifier: MIT
// A bare Qt Widgets program that copies TEXT, quits after WAIT_MS and prints when it quit, to
// show what Qt does by itself as it ends beside a clipboard manager (measure.sh runs it).
//   bare_qt TEXT WAIT_MS
#include <QApplication>
#include <QClipboard>
#include <QTimer>
#include <cstdio>
#include <ctime>
static double wall()
{
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::clipboard()->setText(QString::fromUtf8(argv[1]));
    QTimer::singleShot(atoi(argv[2]), &app, &QApplication::quit);
    app.exec();
    std::fprintf(stderr, "quit at %.3f\n", wall());
    return 0;
}
