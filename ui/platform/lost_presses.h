// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

// The one place that ends a press whose release will never come. Qt sends every release to the
// widget that took the press, so that widget holds it; when a popup shows, or the holder's
// window is blocked by a modal one, or the holder is hidden or loses the focus, the holder gets
// the release it missed, off its own area, once. A control then ends its press as for any
// release; Qt's buttons click nothing for a release off them. Installed on the application.
// Qt 6.4 and 6.8 leave a button down, or a drag going on, when the release goes elsewhere.
class LostPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void end();

    QPointer<QWidget> holder_;
    Qt::MouseButtons held_;
};

// Whether `event` is a release that LostPresses sends, for a control that must tell it from
// the user's own (a lost press on a subject row is no click).
bool is_lost_release(const QEvent* event);
