// SPDX-License-Identifier: MIT
#include "accessibility/subject_list.h"

#include "accessibility/announcer.h"
#include "controls/outline.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>

#include <utility>
#include <vector>

namespace {

QAccessibleInterface* accessible_of(Outline* outline)
{
    return QAccessible::queryAccessibleInterface(outline);
}

// Qt 6.4 and 6.8 pass no change of the expanded state on to AT-SPI, so a screen reader would
// hear nothing of the highlighted group opening or closing: the window's notice says it.
void say_expansion(Outline& outline, bool open)
{
    if (Announcer* announcer = Announcer::of(&outline))
        announcer->announce(open ? QStringLiteral("expandido") : QStringLiteral("recolhido"));
}

// One subject's row. Its index is persistent, so a new set of lines makes it invalid.
class SubjectRow : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    SubjectRow(Outline* outline, const QModelIndex& index)
        : outline_(outline)
        , index_(index)
        , told_open_(isOpen())
    {
    }

    int node() const { return Outline::nodeOf(index_); }
    bool isOpen() const { return isValid() && outline_->isOpen(node()); }

    // The group's state as screen readers last learnt it; true when that has changed since.
    bool changedSinceTold()
    {
        const bool open = isOpen();
        return open != std::exchange(told_open_, open);
    }

    bool isValid() const override { return outline_ && index_.isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        QAccessibleInterface* list = parent();
        return list ? list->window() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return outline_ ? accessible_of(outline_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::TreeItem; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name) {
            const QString name = index_.data(Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? index_.data(Qt::DisplayRole).toString() : name;
        }
        if (t == QAccessible::Description)
            return index_.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override { }

    // In screen coordinates; empty while the row is inside a closed group.
    QRect rect() const override
    {
        if (!isValid())
            return {};
        QRect r = outline_->visualRect(index_);
        if (!r.isNull())
            r.translate(outline_->viewport()->mapToGlobal(QPoint(0, 0)));
        return r;
    }

    QAccessible::State state() const override
    {
        QAccessible::State st;
        if (!isValid())
            return st;
        const QRect list(outline_->mapToGlobal(QPoint(0, 0)), outline_->size());
        st.invisible = !list.intersects(rect());
        st.selected = isSelected();
        // Only while the list has the keyboard: not while the arrows have it or a menu holds it.
        st.focused = outline_->currentIndex() == index_ && outline_->hasFocus()
            && !QApplication::activePopupWidget();
        st.selectable = st.focusable = (index_.flags() & Qt::ItemIsSelectable) != 0;
        // Qt's tree keeps leaves expanded after expandAll(); only a group opens.
        if (!stateInNotice()) {
            st.expandable = outline_->lines().nodes()[node()].has_children();
            st.expanded = isOpen();
        }
        return st;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface
            ? static_cast<QAccessibleTableCellInterface*>(this)
            : nullptr;
    }

    // As a cell of the tree's one column, on the row where it shows (-1 while hidden).
    bool isSelected() const override
    {
        return isValid() && outline_->selectionModel()->isSelected(index_);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return isValid() ? 0 : -1; }
    int rowIndex() const override { return isValid() ? outline_->rowOf(node()) : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    bool stateInNotice() const;

    QPointer<Outline> outline_;
    QPersistentModelIndex index_;
    bool told_open_;
};

// The list: the rows it shows, top down, as its children and as the rows of a one-column table.
class SubjectListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit SubjectListAccessible(Outline* outline)
        : QAccessibleWidget(outline, QAccessible::Tree)
    {
    }
    ~SubjectListAccessible() override { forgetRows(); }

    Outline* outline() const { return static_cast<Outline*>(widget()); }

    // The focus is the highlighted row's alone: a screen reader that looks for the focus itself
    // (Orca starting while the window is open) stops at the first focused object it meets, and
    // would find the list and never the subject.
    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        if (outline()->currentIndex().isValid())
            st.focused = false;
        return st;
    }

    // The row's lasting interface, made on first use.
    SubjectRow* row(int node) const
    {
        const QModelIndex index = outline()->indexOf(node);
        if (!index.isValid())
            return nullptr;
        if (node >= int(rows_.size()))
            rows_.resize(node + 1, 0);
        if (QAccessibleInterface* known = QAccessible::accessibleInterface(rows_[node]))
            return static_cast<SubjectRow*>(known);
        auto* made = new SubjectRow(outline(), index);
        rows_[node] = QAccessible::registerAccessibleInterface(made);
        return made;
    }

    // Only a new set of lines makes rows stale, and that never happens inside a call of a row.
    void forgetRows()
    {
        // Deleting may call back into the tree: empty the list first.
        const std::vector<QAccessible::Id> known = std::exchange(rows_, {});
        noticed_node_ = -1;
        for (QAccessible::Id id : known) {
            if (id && QAccessible::accessibleInterface(id))
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    // Only rows already made can have been met, so only they tell of a group opening or closing.
    void tellExpansion()
    {
        // By index: a screen reader's calls during an event may make rows and grow the list.
        for (std::size_t node = 0; node < rows_.size(); ++node) {
            const QAccessible::Id id = rows_[node];
            auto* made
                = static_cast<SubjectRow*>(id ? QAccessible::accessibleInterface(id) : nullptr);
            if (made && made->changedSinceTold()) {
                QAccessible::State changed;
                changed.expanded = true;
                QAccessibleStateChangeEvent event(made, changed);
                QAccessible::updateAccessibility(&event);
                if (made->state().focused) {
                    say_expansion(*outline(), made->isOpen());
                    noticed_node_ = int(node);
                    // The row that takes the focus back with it (from the menu) would have the
                    // state said again, in Orca's words.
                    focus_owed_ = false;
                }
            }
        }
    }

    // Once the window's notice has said the focused row's new state, the row leaves it out
    // until a row next takes the focus: Orca reads a focus late, and after a double click whose
    // first press sent it would say the new state again, in its own words.
    bool stateInNotice(int node) const { return node == noticed_node_; }
    void takeFocus() { noticed_node_ = -1; }

    // The highlighted row's focus, owed from the list taking the focus until the event loop
    // sends it.
    void oweFocus() { focus_owed_ = true; }
    bool payFocus() { return std::exchange(focus_owed_, false); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        // As Qt's own tree: the list offers no actions of its own.
        if (type == QAccessible::ActionInterface)
            return nullptr;
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return int(outline()->rows().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<int>& shown = outline()->rows();
        return index >= 0 && index < int(shown.size()) ? row(shown[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* subject = dynamic_cast<const SubjectRow*>(child);
        return subject && subject->parent() == this ? subject->rowIndex() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const int node = outline()->itemAt(outline()->viewport()->mapFromGlobal(QPoint(x, y)));
        return node >= 0 ? row(node) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const int node = outline()->selectedItem();
        return node >= 0 ? row(node) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        return column == 0 ? child(row) : nullptr;
    }
    int selectedCellCount() const override { return int(selectedIndexes().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (const QModelIndex& index : selectedIndexes()) {
            if (QAccessibleInterface* cell = row(Outline::nodeOf(index)))
                cells.append(cell);
        }
        return cells;
    }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override { return 1; }
    int rowCount() const override { return childCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        for (const QModelIndex& index : selectedIndexes()) {
            const int row = outline()->rowOf(Outline::nodeOf(index));
            if (row >= 0)
                rows.append(row);
        }
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override
    {
        const SubjectRow* cell = static_cast<SubjectRow*>(child(row));
        return cell && cell->isSelected();
    }
    // A pick is the user's, by keyboard or mouse, so that the message follows it; a screen
    // reader cannot move the highlight behind the list's back.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    // Rows are kept by subject, so a group opening or a new layout leaves them right. Deleting
    // them here would delete a row in the middle of its own call: Qt 6.8's visualRect() lays the
    // tree out and sends this event from inside a row's rect().
    void modelChange(QAccessibleTableModelChangeEvent*) override { }

private:
    QModelIndexList selectedIndexes() const
    {
        return outline()->selectionModel() ? outline()->selectionModel()->selectedIndexes()
                                           : QModelIndexList();
    }

    mutable std::vector<QAccessible::Id> rows_; // by node, 0 where none was made
    bool focus_owed_ = false;
    int noticed_node_ = -1;
};

bool SubjectRow::stateInNotice() const
{
    auto* tree = dynamic_cast<SubjectListAccessible*>(parent());
    return tree && tree->stateInNotice(node());
}

SubjectListAccessible* tree_of(Outline& outline)
{
    return dynamic_cast<SubjectListAccessible*>(accessible_of(&outline));
}

void send(Outline& outline, const QModelIndex& index, QAccessible::Event type)
{
    if (!index.isValid())
        return;
    SubjectListAccessible* tree = tree_of(outline);
    if (!tree)
        return;
    if (SubjectRow* row = tree->row(Outline::nodeOf(index))) {
        if (type == QAccessible::Focus)
            tree->takeFocus();
        QAccessibleEvent event(row, type);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace

QAccessibleInterface* subject_list_accessible(Outline* outline)
{
    return new SubjectListAccessible(outline);
}

void forget_subject_rows(Outline& outline)
{
    // Rows are made only while accessibility is active, so there is nothing to forget otherwise.
    if (!QAccessible::isActive())
        return;
    if (SubjectListAccessible* tree = tree_of(outline))
        tree->forgetRows();
}

// As the tree view sends them: the row that took the highlight, then the one that lost it.
void notify_subject_selection(
    Outline& outline, const QItemSelection& selected, const QItemSelection& deselected)
{
    if (!QAccessible::isActive())
        return;
    send(outline, selected.indexes().value(0), QAccessible::SelectionAdd);
    send(outline, deselected.indexes().value(0), QAccessible::SelectionRemove);
}

void notify_subject_focus(Outline& outline, const QModelIndex& current)
{
    if (QAccessible::isActive() && outline.hasFocus())
        send(outline, current, QAccessible::Focus);
}

// Qt tells of the list itself taking the focus just after the focus-in event, or not at all when
// a menu gives the focus back; the highlighted row follows from the event loop.
void notify_subject_list_focused(Outline& outline)
{
    if (!QAccessible::isActive())
        return;
    if (SubjectListAccessible* tree = tree_of(outline))
        tree->oweFocus();
    QTimer::singleShot(0, &outline, [list = &outline] {
        SubjectListAccessible* tree = tree_of(*list);
        if (tree && tree->payFocus() && list->hasFocus())
            send(*list, list->currentIndex(), QAccessible::Focus);
    });
}

void notify_subject_expansion(Outline& outline)
{
    if (!QAccessible::isActive())
        return;
    if (SubjectListAccessible* tree = tree_of(outline))
        tree->tellExpansion();
}
