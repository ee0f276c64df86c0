// SPDX-License-Identifier: MIT
#include "platform/dialog_frame.h"

#include "platform/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Windows: the system draws the frame and Qt knows its size as soon as the native window is
// made, so each window is centred by its whole frame as it is shown. A window of a fixed size
// gets a frame without sizing borders only with Qt's fixed-size hint. A window with a task-bar
// button has the minimise box (WS_MINIMIZEBOX): without it Windows' task bar, Win+Down and the
// system menu do not minimise it; with it Windows draws the maximise box too, greyed
// (docs/windows.md#the-frame).

namespace {

void centre(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(centred_top_left(window->frameSize(), screen->availableGeometry()));
}

class DialogFrame : public QObject {
public:
    explicit DialogFrame(QWidget* window)
        : QObject(window)
        , window_(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous())
            centre(window_);
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

void keep_in_dialog_frame(QWidget* window)
{
    window->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    if (window->windowType() == Qt::Window)
        window->setWindowFlag(Qt::WindowMinimizeButtonHint);
    new DialogFrame(window);
    centre(window);
}

QPoint menu_point(QPoint at)
{
    return at;
}
