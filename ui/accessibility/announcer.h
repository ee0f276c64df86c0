// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

// An invisible notice that screen readers speak. It tells of a change away from the focus: the
// message that a pick or a step puts in the message area while the focus stays on the subject
// list or the arrows.
class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent);

    // The notice of the widget's window, if it has one.
    static Announcer* of(const QWidget* widget);

    void announce(const QString& text);
};
