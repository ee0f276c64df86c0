#pragma once

#include <QAccessibleWidget>

#include <map>

class Outline;

// What screen readers see of the subject list: a list of its visible rows, each with its text,
// whether it is the highlighted one and, for a group, whether it is open.
class OutlineAccessible : public QAccessibleWidget {
public:
    explicit OutlineAccessible(Outline* outline);
    ~OutlineAccessible() override;

    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    static QAccessibleInterface* create(const QString& class_name, QObject* object);

private:
    Outline* outline() const;

    mutable std::map<int, QAccessible::Id> rows_; // node index -> its registered row
};
