// SPDX-License-Identifier: MIT
#include "platform/wayland_dialog.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace {

class InView : public QObject {
public:
    explicit InView(QDialog* dialog)
        : QObject(dialog)
        , dialog_(dialog)
    {
        dialog->installEventFilter(this);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
            if (awaiting_hiding_ && focus != window_) {
                awaiting_hiding_ = false;
                showAgainSoon();
            }
        });
    }

protected:
    // A minimise from Qt's title bar reaches only the dialog's window, which Qt makes at the
    // first showing; the platform then reports the window normal again.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show && dialog_->windowHandle() != window_) {
            window_ = dialog_->windowHandle();
            connect(window_, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
                if (state == Qt::WindowMinimized)
                    minimised();
            });
        }
        return false;
    }

private:
    // The compositor takes the keyboard from the window it hides. Made anew before that, the
    // window would take the keyboard back while Qt 6.11 still settles the first change, which
    // can leave it without Qt's focus.
    void minimised()
    {
        if (QGuiApplication::focusWindow() == window_)
            awaiting_hiding_ = true;
        else
            showAgainSoon();
    }

    // Qt's title bar asks from inside its own mouse handling, whose objects the end of the
    // native window would delete under it: the dialog shows again from the event loop.
    void showAgainSoon()
    {
        QMetaObject::invokeMethod(
            this, [this] { showAgain(); }, Qt::QueuedConnection);
    }

    // A native window made anew maps unminimised. QWidget's own setVisible, not QDialog's,
    // which would end the dialog's exec() on the way.
    void showAgain()
    {
        if (!dialog_->isVisible())
            return;
        dialog_->QWidget::setVisible(false);
        if (window_) // the state the new native window starts in
            window_->setWindowStates(window_->windowStates() & ~Qt::WindowMinimized);
        dialog_->QWidget::setVisible(true);
    }

    QDialog* dialog_;
    QPointer<QWindow> window_;
    bool awaiting_hiding_ = false;
};

} // namespace

// Wayland, Qt 6.4 to 6.11: Qt's title bar offers minimise whatever the flags, and weston 14
// never brings a minimised child window back.
void keep_dialog_in_view(QDialog* dialog)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        new InView(dialog);
}
