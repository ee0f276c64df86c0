// SPDX-License-Identifier: MIT
#pragma once

// Shared by the probe and the bare window: notices the first complete frame of the first window
// that paints, then prints one line for the benchmark and quits, or with "--stay" keeps running
// for the idle measurement.
//
//   frame <CLOCK_MONOTONIC ns> <Qt version> <platform plugin> <peak resident KiB so far>
//
// A window's frame is painted and flushed inside the one event that asked for it, so a call
// queued from its first paint event runs once the whole frame is out.

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

// The process's peak resident set so far, in KiB, as the kernel counts it.
inline long peak_resident_kib()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

class FirstFrame : public QObject {
public:
    FirstFrame(int argc, char** argv)
    {
        for (int i = 1; i < argc; ++i)
            stay_ = stay_ || std::strcmp(argv[i], "--stay") == 0;
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && receiver->isWidgetType()
            && static_cast<QWidget*>(receiver)->isWindow()) {
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(this, &FirstFrame::painted, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void painted()
    {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("frame %lld %s %s %ld\n", now.tv_sec * 1000000000LL + now.tv_nsec, qVersion(),
            qPrintable(QGuiApplication::platformName()), peak_resident_kib());
        std::fflush(stdout);
        if (!stay_)
            QCoreApplication::quit();
    }

    bool stay_ = false;
};
