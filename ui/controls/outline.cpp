#include "outline.h"

#include "outline_accessible.h"
#include "vcl.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace {
// Before any list exists: Qt keeps the first interface it makes for a widget.
const bool accessible_factory_installed = [] {
    QAccessible::installFactory(&OutlineAccessible::create);
    return true;
}();
constexpr int cell = 16; // width of the picture cell and of each indentation step
constexpr int text_margin = 2;
}

Outline::Outline(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setAccessibleName("Assuntos");
    connect(
        verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

void Outline::setLines(cartivo::SubjectTree tree)
{
    tree_ = std::move(tree);
    selected_ = tree_.nodes().empty() ? -1 : 0;
    updateRows();
    verticalScrollBar()->setValue(0);
    announceSelection();
}

void Outline::setItemHeight(int height)
{
    item_height_ = std::max(1, height);
    updateRows();
}

void Outline::setColor(const QString& color)
{
    color_ = color;
    viewport()->update();
}

void Outline::setFontColor(const QString& color)
{
    font_color_ = color;
    viewport()->update();
}

void Outline::setFontHeight(int height)
{
    font_height_ = height;
    setFont(vcl::with_height(font(), height));
}

void Outline::setPictureOpen(const QPixmap& picture)
{
    picture_open_ = picture;
    viewport()->update();
}

void Outline::setPictureClosed(const QPixmap& picture)
{
    picture_closed_ = picture;
    viewport()->update();
}

void Outline::setPictureLeaf(const QPixmap& picture)
{
    picture_leaf_ = picture;
    viewport()->update();
}

int Outline::rowOf(int node) const
{
    const auto it = std::find(rows_.begin(), rows_.end(), node);
    return it == rows_.end() ? -1 : int(it - rows_.begin());
}

int Outline::itemAt(QPoint point) const
{
    const int row = point.y() / item_height_ + verticalScrollBar()->value();
    return point.y() >= 0 && row < int(rows_.size()) ? rows_[row] : -1;
}

QRect Outline::rowRect(int node) const
{
    const int row = rowOf(node);
    if (row < 0)
        return {};
    return QRect(
        0, (row - verticalScrollBar()->value()) * item_height_, viewport()->width(), item_height_);
}

std::string Outline::selectedFullPath() const
{
    return selected_ < 0 ? std::string() : tree_.full_path(selected_, vcl::to_ansi(separator_));
}

void Outline::setSelectedItem(int node)
{
    if (node < 0 || node >= int(tree_.nodes().size()) || node == selected_)
        return;
    selected_ = node;
    ensureVisible(node);
    viewport()->update();
    announceSelection();
}

template <typename Change> void Outline::changeExpansion(Change change)
{
    const int node_before = selected_;
    const int row_before = rowOf(selected_);
    change();
    updateRows();
    // A hidden highlight moves up to the nearest visible group above it.
    while (selected_ >= 0 && rowOf(selected_) < 0)
        selected_ = tree_.nodes()[selected_].parent;
    ensureVisible(selected_);
    announceSelection();
    if (selected_ != node_before || rowOf(selected_) != row_before)
        emit click();
}

void Outline::fullExpand()
{
    changeExpansion([this] { tree_.expand_all(); });
}

void Outline::fullCollapse()
{
    changeExpansion([this] { tree_.collapse_all(); });
}

void Outline::expandItem(int node, bool with_descendants)
{
    changeExpansion([&] {
        if (with_descendants)
            tree_.expand_branch(node);
        else
            tree_.set_expanded(node, true);
    });
}

void Outline::collapseItem(int node)
{
    changeExpansion([&] { tree_.set_expanded(node, false); });
}

void Outline::updateRows()
{
    rows_ = tree_.visible_nodes();
    if (QAccessible::isActive()) {
        QAccessibleEvent reordered(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reordered);
    }
    const int page = visibleRowCount();
    verticalScrollBar()->setRange(0, std::max(0, int(rows_.size()) - page));
    verticalScrollBar()->setPageStep(std::max(1, page));
    verticalScrollBar()->setSingleStep(1);
    viewport()->update();
}

int Outline::visibleRowCount() const
{
    return std::max(1, viewport()->height() / item_height_);
}

void Outline::ensureVisible(int node)
{
    const int row = rowOf(node);
    if (row < 0)
        return;
    QScrollBar* bar = verticalScrollBar();
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + visibleRowCount())
        bar->setValue(row - visibleRowCount() + 1);
}

void Outline::moveHighlightToRow(int row)
{
    if (rows_.empty())
        return;
    const int node = rows_[std::clamp(row, 0, int(rows_.size()) - 1)];
    if (node == selected_)
        return;
    setSelectedItem(node);
    emit click();
}

// Screen readers hear the highlighted row as the focused item of the list, and its full path
// and state in the description.
void Outline::announceSelection()
{
    if (selected_ < 0)
        return;
    const auto& node = tree_.nodes()[selected_];
    QString state;
    if (node.has_children())
        state = node.expanded ? ", aberto" : ", fechado";
    setAccessibleDescription(vcl::from_ansi(selectedFullPath()) + state);
    if (QAccessible::isActive()) {
        QAccessibleEvent moved(this, hasFocus() ? QAccessible::Focus : QAccessible::Selection);
        moved.setChild(rowOf(selected_));
        QAccessible::updateAccessibility(&moved);
    }
}

void Outline::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRows();
}

void Outline::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QPalette& pal = palette();
    painter.fillRect(viewport()->rect(), vcl::color(color_, pal));
    painter.setFont(font());
    const int first = verticalScrollBar()->value();
    const int last = std::min(int(rows_.size()), first + visibleRowCount() + 1);
    for (int row = first; row < last; ++row) {
        const int n = rows_[row];
        const auto& node = tree_.nodes()[n];
        const int x = (node.level - 1) * cell;
        const int y = (row - first) * item_height_;
        const QPixmap& picture = !node.has_children() ? picture_leaf_
            : node.expanded                           ? picture_open_
                                                      : picture_closed_;
        const QSize size = picture.deviceIndependentSize().toSize(); // a 2x picture is 14 wide too
        painter.drawPixmap(
            x + (cell - size.width()) / 2, y + (item_height_ - size.height()) / 2, picture);
        const QString text = vcl::from_ansi(node.text);
        const QRect text_rect(x + cell + 1, y,
            painter.fontMetrics().horizontalAdvance(text) + 2 * text_margin, item_height_);
        if (n == selected_) {
            painter.fillRect(text_rect, vcl::color("clHighlight", pal));
            painter.setPen(vcl::color("clHighlightText", pal));
        } else {
            painter.setPen(vcl::color(font_color_, pal));
        }
        painter.drawText(text_rect, Qt::AlignCenter | Qt::TextSingleLine, text);
        if (n == selected_ && hasFocus()) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = text_rect;
            option.backgroundColor = vcl::color("clHighlight", pal);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }
}

void Outline::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Only a press on a row makes a click; the empty space below the rows does nothing.
    const int node = itemAt(event->position().toPoint());
    left_pressed_ = node >= 0;
    if (node >= 0)
        setSelectedItem(node);
}

void Outline::mouseMoveEvent(QMouseEvent* event)
{
    if (!left_pressed_)
        return;
    const int node = itemAt(event->position().toPoint());
    if (node >= 0)
        setSelectedItem(node);
}

void Outline::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !left_pressed_)
        return;
    left_pressed_ = false;
    // The double click has already been answered by opening or closing the group.
    if (!std::exchange(after_double_click_, false))
        emit click();
}

void Outline::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int node = itemAt(event->position().toPoint());
    left_pressed_ = after_double_click_ = node >= 0;
    if (node < 0)
        return;
    setSelectedItem(node);
    if (tree_.nodes()[node].has_children()) {
        if (tree_.nodes()[node].expanded)
            collapseItem(node);
        else
            expandItem(node);
    }
}

void Outline::keyPressEvent(QKeyEvent* event)
{
    const int row = rowOf(selected_);
    const int page = visibleRowCount();
    const bool group = selected_ >= 0 && tree_.nodes()[selected_].has_children();
    switch (event->key()) {
    case Qt::Key_Up:
        moveHighlightToRow(row - 1);
        break;
    case Qt::Key_Down:
        moveHighlightToRow(row + 1);
        break;
    case Qt::Key_Home:
        moveHighlightToRow(0);
        break;
    case Qt::Key_End:
        moveHighlightToRow(int(rows_.size()) - 1);
        break;
    case Qt::Key_PageUp:
        moveHighlightToRow(row - page);
        break;
    case Qt::Key_PageDown:
        moveHighlightToRow(row + page);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (group && tree_.nodes()[selected_].expanded)
            collapseItem(selected_);
        else if (group)
            expandItem(selected_);
        break;
    case Qt::Key_Plus:
        if (group)
            expandItem(selected_);
        break;
    case Qt::Key_Minus:
        if (group)
            collapseItem(selected_);
        break;
    case Qt::Key_Asterisk:
        if (group)
            expandItem(selected_, true);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void Outline::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void Outline::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
