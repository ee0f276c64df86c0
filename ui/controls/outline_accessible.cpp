#include "outline_accessible.h"

#include "outline.h"
#include "vcl.h"

#include <QPointer>
#include <QWindow>

namespace {

class RowAccessible : public QAccessibleInterface {
public:
    RowAccessible(Outline* outline, int node)
        : outline_(outline)
        , node_(node)
    {
    }

    bool isValid() const override { return outline_ && outline_->rowOf(node_) >= 0; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return outline_ ? outline_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(outline_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !outline_)
            return {};
        return vcl::from_ansi(outline_->lines().nodes()[node_].text);
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        QRect row = outline_->rowRect(node_);
        row.moveTopLeft(outline_->viewport()->mapToGlobal(row.topLeft()));
        return row;
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const auto& node = outline_->lines().nodes()[node_];
        s.selectable = s.focusable = true;
        s.selected = outline_->selectedItem() == node_;
        s.focused = s.selected && outline_->hasFocus();
        s.expandable = node.has_children();
        s.expanded = node.has_children() && node.expanded;
        s.collapsed = node.has_children() && !node.expanded;
        s.invisible = !outline_->viewport()->rect().intersects(outline_->rowRect(node_));
        return s;
    }

private:
    QPointer<Outline> outline_;
    int node_;
};

} // namespace

OutlineAccessible::OutlineAccessible(Outline* outline)
    : QAccessibleWidget(outline, QAccessible::List)
{
}

OutlineAccessible::~OutlineAccessible()
{
    for (const auto& [node, id] : rows_)
        QAccessible::deleteAccessibleInterface(id);
}

Outline* OutlineAccessible::outline() const
{
    return static_cast<Outline*>(widget());
}

QAccessibleInterface* OutlineAccessible::child(int index) const
{
    const std::vector<int>& rows = outline()->rows();
    if (index < 0 || index >= int(rows.size()))
        return nullptr;
    const int node = rows[index];
    auto known = rows_.find(node);
    if (known == rows_.end())
        known
            = rows_
                  .emplace(node,
                      QAccessible::registerAccessibleInterface(new RowAccessible(outline(), node)))
                  .first;
    return QAccessible::accessibleInterface(known->second);
}

int OutlineAccessible::childCount() const
{
    return int(outline()->rows().size());
}

int OutlineAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (const auto& [node, id] : rows_) {
        if (QAccessible::accessibleInterface(id) == child)
            return outline()->rowOf(node);
    }
    return -1;
}

QAccessibleInterface* OutlineAccessible::focusChild() const
{
    return outline()->hasFocus() ? child(outline()->rowOf(outline()->selectedItem())) : nullptr;
}

QAccessibleInterface* OutlineAccessible::childAt(int x, int y) const
{
    const QPoint at = outline()->viewport()->mapFromGlobal(QPoint(x, y));
    return child(outline()->rowOf(outline()->itemAt(at)));
}

QAccessibleInterface* OutlineAccessible::create(const QString& class_name, QObject* object)
{
    if (class_name == QLatin1String("Outline") && object && object->isWidgetType())
        return new OutlineAccessible(static_cast<Outline*>(object));
    return nullptr;
}
