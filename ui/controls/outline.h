#pragma once

#include "subject_index.h"

#include <QAbstractScrollArea>
#include <QPixmap>

#include <string>
#include <vector>

// The subject list: the visible rows of a subject tree, each a picture in a 16-pixel cell and
// its text, deeper rows one step further right. It raises click when a row is clicked (on
// release), when the keyboard moves the highlight, and when opening or closing a group moves
// the highlighted row; never otherwise.
class Outline : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)
    Q_PROPERTY(QString itemSeparator READ itemSeparator WRITE setItemSeparator)
    Q_PROPERTY(QString color READ color WRITE setColor)
    Q_PROPERTY(QString fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)
    Q_PROPERTY(QPixmap pictureOpen READ pictureOpen WRITE setPictureOpen)
    Q_PROPERTY(QPixmap pictureClosed READ pictureClosed WRITE setPictureClosed)
    Q_PROPERTY(QPixmap pictureLeaf READ pictureLeaf WRITE setPictureLeaf)

public:
    explicit Outline(QWidget* parent = nullptr);

    void setLines(cartivo::SubjectTree tree);
    const cartivo::SubjectTree& lines() const { return tree_; }

    int itemHeight() const { return item_height_; }
    void setItemHeight(int height);
    QString itemSeparator() const { return separator_; }
    void setItemSeparator(const QString& separator) { separator_ = separator; }
    QString color() const { return color_; }
    void setColor(const QString& color);
    QString fontColor() const { return font_color_; }
    void setFontColor(const QString& color);
    int fontHeight() const { return font_height_; }
    void setFontHeight(int height);
    QPixmap pictureOpen() const { return picture_open_; }
    void setPictureOpen(const QPixmap& picture);
    QPixmap pictureClosed() const { return picture_closed_; }
    void setPictureClosed(const QPixmap& picture);
    QPixmap pictureLeaf() const { return picture_leaf_; }
    void setPictureLeaf(const QPixmap& picture);

    int selectedItem() const { return selected_; } // node index, -1 with no lines
    void setSelectedItem(int node);
    int rowOf(int node) const; // -1 when hidden
    int itemAt(QPoint viewport_point) const; // node index, -1 below the last row
    QRect rowRect(int node) const; // in viewport coordinates

    // Full path of the highlighted row, its texts joined by the item separator (Windows-1252).
    std::string selectedFullPath() const;

    const std::vector<int>& rows() const { return rows_; } // visible node indices, top down
    void ensureVisible(int node); // scrolls the row into view

    void fullExpand();
    void fullCollapse();
    void expandItem(int node, bool with_descendants = false);
    void collapseItem(int node);

signals:
    void click();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Applies a change of expanded flags and keeps the highlight on a visible row.
    template <typename Change> void changeExpansion(Change change);
    void moveHighlightToRow(int row);
    void updateRows();
    int visibleRowCount() const;
    void announceSelection();

    cartivo::SubjectTree tree_;
    std::vector<int> rows_; // visible node indices
    int selected_ = -1;
    int item_height_ = 16;
    QString separator_ = " \\ ";
    QString color_ = "clBtnFace";
    QString font_color_ = "clWindowText";
    int font_height_ = 0;
    QPixmap picture_open_, picture_closed_, picture_leaf_;
    bool left_pressed_ = false;
    bool after_double_click_ = false;
};
