#pragma once

#include "subject_index.h"
#include "vcl.h"

#include <QPixmap>
#include <QTreeView>

#include <string>
#include <vector>

class SubjectModel;

// The subject list: a Qt tree view over a SubjectTree, each row a picture in a 16-pixel cell
// and its text, deeper rows one step further right, the highlighted row's text on the
// highlight colour. The tree's expanded flags are the truth and the view follows them.
//
// It raises click when a row is clicked (on release), when the keyboard moves the highlight, and
// when opening or closing a group moves the highlighted row; never otherwise. Double-click and
// Enter open or close a group; + and - open and close it, * opens it with all below.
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
    QString itemSeparator() const { return separator_; }
    void setItemSeparator(const QString& separator) { separator_ = separator; }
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
    int rowOf(int node) const; // -1 when hidden
    int itemAt(QPoint viewport_point) const; // node index, -1 off the rows
    QRect rowRect(int node) const; // in viewport coordinates

    // Full path of the highlighted row, its texts joined by the item separator (Windows-1252).
    std::string selectedFullPath() const;

    const std::vector<int>& rows() const { return rows_; } // visible node indices, top down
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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Applies a change of expanded flags, keeps the highlight on a visible row, and raises
    // click when the highlighted row moved.
    template <typename Change> void changeExpansion(Change change);
    void followExpansionOfView(); // after Qt itself opened or closed a row
    void settle(int node_before, int row_before);
    void showFlags();
    void emitClick();

    cartivo::SubjectTree tree_;
    SubjectModel* model_;
    std::vector<int> rows_; // visible node indices
    int item_height_ = 16;
    QString separator_ = vcl::from_ansi(std::string(cartivo::subject_separator));
    vcl::Color color_ = vcl::clBtnFace;
    vcl::Color font_color_ = vcl::clWindowText;
    QPixmap picture_open_, picture_closed_, picture_leaf_;
    bool left_pressed_ = false;
    int highlight_before_press_ = -1; // where a press lost to a modal window puts it back
    bool after_double_click_ = false;
    bool showing_flags_ = false;
    int clicks_ = 0; // raised so far, to tell whether a gesture already raised one
    int picked_ = -1; // the highlighted row when the last click was raised
};
