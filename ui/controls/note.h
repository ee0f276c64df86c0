#pragma once

#include <QLabel>
#include <QTimer>

// A short note that shows over the window for a while, just above a control, and then goes by
// itself. It takes no focus and no clicks; screen readers take it for a notification, which
// they speak as it shows.
class Note : public QLabel {
    Q_OBJECT

public:
    explicit Note(QWidget* parent);

    void showAbove(const QWidget* control, const QString& text);

private:
    static constexpr int shown_ms = 2000;
    QTimer timer_;
};
