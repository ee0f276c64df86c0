// SPDX-License-Identifier: MIT
#include "controls/outline.h"

#include "controls/painting.h"
#include "platform/lost_presses.h"
#include "windows_1252.h"

#include "accessibility/subject_list.h"

#include <QAbstractItemModel>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {
constexpr int cell = 16; // width of the picture cell and of each indentation step
constexpr int text_margin = 2;
}

// The tree as Qt's views read it: an index's internal id is its node.
class SubjectModel : public QAbstractItemModel {
public:
    SubjectModel(const cartivo::SubjectTree& tree, QObject* parent)
        : QAbstractItemModel(parent)
        , tree_(tree)
    {
    }

    void reset()
    {
        beginResetModel();
        top_.clear();
        texts_.clear();
        for (int n = 0; n < int(tree_.nodes().size()); ++n) {
            if (tree_.nodes()[n].parent < 0)
                top_.push_back(n);
            texts_.push_back(from_ansi(tree_.nodes()[n].text));
        }
        endResetModel();
    }

    QModelIndex indexOf(int node) const
    {
        if (node < 0 || node >= int(tree_.nodes().size()))
            return {};
        const std::vector<int>& siblings = childrenOf(tree_.nodes()[node].parent);
        const auto at = std::find(siblings.begin(), siblings.end(), node);
        return createIndex(int(at - siblings.begin()), 0, quintptr(node));
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        const std::vector<int>& children = childrenOf(parent.isValid() ? nodeOf(parent) : -1);
        if (column != 0 || row < 0 || row >= int(children.size()))
            return {};
        return createIndex(row, 0, quintptr(children[row]));
    }

    QModelIndex parent(const QModelIndex& child) const override
    {
        return child.isValid() ? indexOf(tree_.nodes()[nodeOf(child)].parent) : QModelIndex();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        if (parent.column() > 0)
            return 0;
        return int(childrenOf(parent.isValid() ? nodeOf(parent) : -1).size());
    }

    int columnCount(const QModelIndex&) const override { return 1; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const auto& subject = tree_.nodes()[nodeOf(index)];
        if (role == Qt::DisplayRole)
            return texts_[nodeOf(index)];
        // Screen readers get no tree level from Qt, so a sub-subject says where it sits.
        if (role == Qt::AccessibleDescriptionRole && subject.parent >= 0)
            return QString("nível %1, em %2").arg(subject.level).arg(texts_[subject.parent]);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    static int nodeOf(const QModelIndex& index) { return int(index.internalId()); }

private:
    const std::vector<int>& childrenOf(int node) const
    {
        return node < 0 ? top_ : tree_.nodes()[node].children;
    }

    const cartivo::SubjectTree& tree_;
    std::vector<int> top_;
    std::vector<QString> texts_; // each node's text, converted once
};

namespace {

// One row: the picture centred in its cell, then the text; only the text takes the highlight.
class SubjectDelegate : public QStyledItemDelegate {
public:
    explicit SubjectDelegate(Outline* outline)
        : QStyledItemDelegate(outline)
        , outline_(outline)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        const int node = Outline::nodeOf(index);
        const auto& subject = outline_->lines().nodes()[node];
        const QRect row = option.rect;
        const int x = row.x() + (subject.level - 1) * cell;
        const QPixmap& picture = outline_->pictureOf(node);
        const QSizeF picture_size = picture.deviceIndependentSize();
        painter->drawPixmap(QPointF(x + (cell - picture_size.width()) / 2,
                                row.y() + (row.height() - picture_size.height()) / 2),
            picture);

        const QPalette& pal = outline_->palette();
        const QColor face = vcl::resolve(outline_->color(), pal);
        const QString text = index.data().toString();
        painter->setFont(outline_->font());
        const QRect text_rect(x + cell + 1, row.y(),
            painter->fontMetrics().horizontalAdvance(text) + 2 * text_margin, row.height());
        const bool highlighted = option.state & QStyle::State_Selected;
        if (highlighted) {
            painter->fillRect(text_rect, vcl::resolve(vcl::clHighlight, pal));
            painter->setPen(vcl::resolve(vcl::clHighlightText, pal));
        } else {
            painter->setPen(ink(outline_->fontColor(), face, pal, QPalette::ButtonText));
        }
        painter->drawText(text_rect, Qt::AlignCenter | Qt::TextSingleLine, text);
        // The mark sits just outside the highlight, on the list's own face.
        if (highlighted && (option.state & QStyle::State_HasFocus))
            draw_focus_mark(*painter, text_rect.adjusted(-1, 0, 1, 0), pal);
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(outline_->viewport()->width(), outline_->itemHeight());
    }

private:
    Outline* outline_;
};

} // namespace

Outline::Outline(QWidget* parent)
    : QTreeView(parent)
    , model_(new SubjectModel(tree_, this))
{
    setModel(model_);
    setItemDelegate(new SubjectDelegate(this));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(cell);
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);
    setAnimated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setAccessibleName("Assuntos");
    // Qt opens and closes rows by itself too (Left and Right keys, screen readers' actions).
    for (auto signal : { &QTreeView::expanded, &QTreeView::collapsed })
        connect(this, signal, this, &Outline::settle);
}

Outline::~Outline() = default;

void Outline::setLines(cartivo::SubjectTree tree)
{
    tree_ = std::move(tree);
    model_->reset();
    forget_subject_rows(*this);
    setSelectedItem(0);
}

void Outline::setItemHeight(int height)
{
    item_height_ = std::max(1, height);
    doItemsLayout();
}

void Outline::setColor(vcl::Color color)
{
    color_ = color;
    viewport()->update();
}

void Outline::setFontColor(vcl::Color color)
{
    font_color_ = color;
    viewport()->update();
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

const QPixmap& Outline::pictureOf(int node) const
{
    const auto& subject = tree_.nodes()[node];
    if (!subject.has_children())
        return picture_leaf_;
    return isOpen(node) ? picture_open_ : picture_closed_;
}

QModelIndex Outline::indexOf(int node) const
{
    return model_->indexOf(node);
}

int Outline::nodeOf(const QModelIndex& index)
{
    return SubjectModel::nodeOf(index);
}

int Outline::selectedItem() const
{
    return currentIndex().isValid() ? nodeOf(currentIndex()) : -1;
}

void Outline::setSelectedItem(int node)
{
    moveHighlight(node);
    remember();
}

void Outline::moveHighlight(int node)
{
    const QModelIndex index = indexOf(node);
    if (index.isValid() && node != selectedItem())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

bool Outline::isOpen(int node) const
{
    return tree_.nodes()[node].has_children() && isExpanded(indexOf(node));
}

std::vector<int> Outline::rows() const
{
    std::vector<int> visible;
    for (int n = 0; n < int(tree_.nodes().size()); ++n) {
        int p = tree_.nodes()[n].parent;
        while (p >= 0 && isOpen(p))
            p = tree_.nodes()[p].parent;
        if (p < 0)
            visible.push_back(n);
    }
    return visible;
}

int Outline::rowOf(int node) const
{
    const std::vector<int> visible = rows();
    const auto it = std::find(visible.begin(), visible.end(), node);
    return it == visible.end() ? -1 : int(it - visible.begin());
}

int Outline::itemAt(QPoint point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? nodeOf(index) : -1;
}

QRect Outline::rowRect(int node) const
{
    if (rowOf(node) < 0)
        return {};
    const QRect item = visualRect(indexOf(node));
    return QRect(0, item.top(), viewport()->width(), item.height());
}

// A character the code page cannot hold has no place in a path of the core's texts.
void Outline::setItemSeparator(const QString& separator)
{
    separator_.clear();
    for (const char32_t c : separator.toUcs4()) {
        if (const auto byte = cartivo::to_windows_1252(c))
            separator_ += char(*byte);
    }
}

std::string Outline::selectedFullPath() const
{
    const int node = selectedItem();
    return node < 0 ? std::string() : tree_.full_path(node, separator_);
}

void Outline::ensureVisible(int node)
{
    if (rowOf(node) >= 0)
        scrollTo(indexOf(node));
}

template <typename Change> void Outline::changeExpansion(Change change)
{
    {
        const QSignalBlocker quiet(this); // one settling for the whole change
        change();
    }
    settle();
}

// A hidden highlight moves up to the nearest visible group above it.
void Outline::settle()
{
    notify_subject_expansion(*this); // before the highlight leaves a group that closed
    int node = selectedItem();
    while (node >= 0 && rowOf(node) < 0)
        node = tree_.nodes()[node].parent;
    moveHighlight(node);
    ensureVisible(node);
    if (node != shown_ || rowOf(node) != shown_row_)
        emitClick();
}

void Outline::remember()
{
    shown_ = selectedItem();
    shown_row_ = rowOf(shown_);
}

void Outline::emitClick()
{
    remember();
    picked_ = shown_;
    emit click();
}

void Outline::fullExpand()
{
    changeExpansion([this] { expandAll(); });
}

// Only the top level closes: a deeper group keeps its state, hidden.
void Outline::fullCollapse()
{
    changeExpansion([this] {
        for (int n = 0; n < int(tree_.nodes().size()); ++n) {
            if (tree_.nodes()[n].parent < 0)
                collapse(indexOf(n));
        }
    });
}

void Outline::expandItem(int node, bool with_descendants)
{
    changeExpansion([&] {
        if (with_descendants)
            expandRecursively(indexOf(node));
        else
            expand(indexOf(node));
    });
}

void Outline::collapseItem(int node)
{
    changeExpansion([&] { collapse(indexOf(node)); });
}

void Outline::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), vcl::resolve(color_, palette()));
    }
    QTreeView::paintEvent(event);
}

// Only the delegate paints: Qt's row panels and branch lines would colour the whole row.
void Outline::drawRow(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem row = option;
    row.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    if (index == currentIndex()) {
        row.state |= QStyle::State_Selected;
        if (hasFocus())
            row.state |= QStyle::State_HasFocus;
    }
    itemDelegate()->paint(painter, row, index);
}

// The tree view's own versions only add accessibility events with Qt's own row interfaces (new
// ones on every pick on Qt 6.4, all kept); ours go out with the rows' lasting interfaces.
void Outline::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QAbstractItemView::currentChanged(current, previous);
    notify_subject_focus(*this, current);
    if (current.isValid() && !selectionModel()->isSelected(current))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
}

void Outline::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    notify_subject_selection(*this, selected, deselected);
}

void Outline::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    notify_subject_list_focused(*this);
}

// Only the left button picks; the right one is for the window's menu.
void Outline::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Only a press on a row makes a click; the empty space below the rows does nothing.
    left_pressed_ = itemAt(event->position().toPoint()) >= 0;
    highlight_before_press_ = selectedItem();
    QTreeView::mousePressEvent(event);
}

void Outline::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && !left_pressed_)
        return; // a drag that began off the rows selects nothing
    QTreeView::mouseMoveEvent(event);
}

void Outline::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A press whose release a menu or a modal window took is no click: the highlight that it
    // moved goes back, so that it stays on the subject picked.
    if (is_lost_release(event)) {
        if (std::exchange(left_pressed_, false)) {
            after_double_click_ = false;
            moveHighlight(highlight_before_press_);
            settle();
        }
        return;
    }
    QTreeView::mouseReleaseEvent(event);
    if (!std::exchange(left_pressed_, false))
        return;
    // The double click has already been answered by opening or closing the group.
    if (!std::exchange(after_double_click_, false))
        emitClick();
}

void Outline::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int node = itemAt(event->position().toPoint());
    left_pressed_ = after_double_click_ = node >= 0;
    if (node < 0)
        return;
    // When the first click of the pair did not pick this row (it landed elsewhere, or only
    // closed a menu), the double click picks it.
    if (node != picked_) {
        moveHighlight(node);
        emitClick();
    }
    if (tree_.nodes()[node].has_children()) {
        if (isOpen(node))
            collapseItem(node);
        else
            expandItem(node);
    }
}

void Outline::keyPressEvent(QKeyEvent* event)
{
    // Qt's views copy the highlighted row's text; what the program copies is its parent's to say.
    if (event->matches(QKeySequence::Copy)) {
        event->ignore();
        return;
    }
    const int node = selectedItem();
    const bool group = node >= 0 && tree_.nodes()[node].has_children();
    // Return and Space take the highlighted subject as a click on its row would, the one being
    // read included, which starts again from its first message; Return on a group opens or
    // closes it instead.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (group && isOpen(node))
            collapseItem(node);
        else if (group)
            expandItem(node);
        else if (node >= 0)
            emitClick();
        event->accept();
        return;
    case Qt::Key_Space:
        if (node >= 0)
            emitClick();
        event->accept();
        return;
    case Qt::Key_Plus:
        if (group)
            expandItem(node);
        event->accept();
        return;
    case Qt::Key_Minus:
        if (group)
            collapseItem(node);
        event->accept();
        return;
    case Qt::Key_Asterisk:
        if (group)
            expandItem(node, true);
        event->accept();
        return;
    default:
        break;
    }
    // Qt moves the highlight (arrows, pages, Home, End, typing a name); each move is a pick.
    QTreeView::keyPressEvent(event);
    settle();
}
