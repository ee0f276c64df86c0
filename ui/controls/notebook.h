// SPDX-License-Identifier: MIT
#pragma once

#include <QStackedWidget>

// Pages chosen by name: each page is a child widget whose object name is the page's name.
class Notebook : public QStackedWidget {
    Q_OBJECT
    Q_PROPERTY(QString activePage READ activePage WRITE setActivePage)

public:
    using QStackedWidget::QStackedWidget;

    QString activePage() const
    {
        return currentWidget() ? currentWidget()->objectName() : QString();
    }
    void setActivePage(const QString& name)
    {
        for (int i = 0; i < count(); ++i) {
            if (widget(i)->objectName() == name)
                setCurrentIndex(i);
        }
    }
};
