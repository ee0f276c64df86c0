// SPDX-License-Identifier: MIT
#pragma once

#include "controls/ansi.h"
#include "controls/font_height.h"
#include "controls/look.h"
#include "subject_index.h"

#include <QPixmap>
#include <QTreeView>

#include <string>
#include <vector>

class SubjectModel;

// The subject list: a Qt tree view over a SubjectTree, each row a picture in a 16-pixel cell
// and its text, deeper rows one step further right, the highlighted row's text on the
// highlight colour. Which groups are open is the view's own state, as for any Qt tree.
//
// It raises click when a row is clicked (on release), when the keyboard moves the highlight,
// when Return or Space is pressed on a highlighted subject (the one picked too), and when
// opening or closing a group moves the highlighted row; never otherwise. Double-click and Enter
// open or close a group; + and - open and close it, * opens it with all below. The Copy keys
// (Ctrl+C) go on to its parent: the list copies nothing itself.
class Outline : public QTreeView, public vcl::FontHeight<Outline> {
    Q_OBJECT
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)
    Q_PROPERTY(QString itemSeparator READ itemSeparator WRITE setItemSeparator)
    Q_PROPERTY(vcl::Color color READ color WRITE setColor)
    Q_PROPERTY(vcl::Color fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)
    Q_PROPERTY(QPixmap pictureOpen READ pictureOpen WRITE setPictureOpen)
    Q_PROPERTY(QPixmap pictureClosed READ pictureClosed WRITE setPictureClosed)
    Q_PROPERTY(QPixmap pictureLeaf READ pictureLeaf WRITE setPictureLeaf)

public:
    explicit Outline(QWidget* parent = nullptr);
    ~Outline() override;

    void setLines(cartivo::SubjectTree tree);
    const cartivo::SubjectTree& lines() const { return tree_; }

    int itemHeight() const { return item_height_; }
    void setItemHeight(int height);
    QString itemSeparator() const { return from_ansi(separator_); }
    void setItemSeparator(const QString& separator);
    vcl::Color color() const { return color_; }
    void setColor(vcl::Color color);
    vcl::Color fontColor() const { return font_color_; }
    void setFontColor(vcl::Color color);
    QPixmap pictureOpen() const { return picture_open_; }
    void setPictureOpen(const QPixmap& picture);
    QPixmap pictureClosed() const { return picture_closed_; }
    void setPictureClosed(const QPixmap& picture);
    QPixmap pictureLeaf() const { return picture_leaf_; }
    void setPictureLeaf(const QPixmap& picture);
    const QPixmap& pictureOf(int node) const;

    int selectedItem() const; // node index, -1 with no lines
    void setSelectedItem(int node); // moves the highlight without a click
    bool isOpen(int node) const;
    int rowOf(int node) const; // -1 when hidden
    int itemAt(QPoint viewport_point) const; // node index, -1 off the rows
    QRect rowRect(int node) const; // in viewport coordinates

    // Full path of the highlighted row, its texts joined by the item separator (Windows-1252).
    std::string selectedFullPath() const;

    std::vector<int> rows() const; // visible node indices, top down
    void ensureVisible(int node); // scrolls the row into view

    void fullExpand();
    void fullCollapse();
    void expandItem(int node, bool with_descendants = false);
    void collapseItem(int node);

    QModelIndex indexOf(int node) const;
    static int nodeOf(const QModelIndex& index);

signals:
    void click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(
        const QItemSelection& selected, const QItemSelection& deselected) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Opens or closes groups, then settles once.
    template <typename Change> void changeExpansion(Change change);
    // Keeps the highlight on a visible row, and raises click when the highlighted row moved.
    void settle();
    void emitClick();
    void moveHighlight(int node);
    void remember(); // the highlight as it now stands is the one shown

    cartivo::SubjectTree tree_;
    SubjectModel* model_;
    int item_height_ = 16;
    std::string separator_ { cartivo::subject_separator }; // Windows-1252, as the texts it joins
    vcl::Color color_ = vcl::clBtnFace;
    vcl::Color font_color_ = vcl::clWindowText;
    QPixmap picture_open_, picture_closed_, picture_leaf_;
    // Qt keeps no public trace of these: whether the left press began on a row, where the
    // highlight stood before it (a lost press puts it back), and whether a double click
    // already answered the press.
    bool left_pressed_ = false;
    int highlight_before_press_ = -1;
    bool after_double_click_ = false;
    // The highlight when the last click was raised, or when it was last moved without one, and
    // its row then: a change from these is a move of the highlighted row. And the subject that
    // the last click picked.
    int shown_ = -1;
    int shown_row_ = -1;
    int picked_ = -1;
};
