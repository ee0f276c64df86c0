// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QTimer>

// A short note that shows over the window for a while, in a place given, and then goes by
// itself. It takes no focus and no clicks; screen readers take it for a notification, which
// they speak as it shows.
class Note : public QLabel {
    Q_OBJECT

public:
    explicit Note(QWidget* parent);

    // Its bottom-right corner at `corner`, in its parent's coordinates.
    void showAt(QPoint corner, const QString& text);

private:
    static constexpr int shown_ms = 2000;
    QTimer timer_;
};
