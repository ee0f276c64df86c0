// SPDX-License-Identifier: MIT
// The window a user would otherwise get: the main window's layout written with Qt's stock
// widgets in the plain way, with the same face, pictures and subjects, and no work of ours.
#include "first_frame.h"
#include "subject_index.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QTreeView>

#include <vector>

namespace {

template <typename W> W* placed(W* widget, int x, int y, int width, int height)
{
    widget->setGeometry(x, y, width, height);
    return widget;
}

QFrame* panel(QWidget* parent, int x, int y, int width, int height, QFrame::Shadow shadow)
{
    auto* frame = placed(new QFrame(parent), x, y, width, height);
    frame->setFrameStyle(QFrame::Panel | shadow);
    return frame;
}

QStandardItemModel* subjects(QObject* parent)
{
    const QIcon folder(":/pictures/folder_closed.png");
    const QIcon leaf(":/pictures/leaf.png");
    auto* model = new QStandardItemModel(parent);
    const cartivo::SubjectTree tree;
    std::vector<QStandardItem*> items;
    for (const cartivo::SubjectNode& node : tree.nodes()) {
        auto* item = new QStandardItem(
            node.has_children() ? folder : leaf, QString::fromLatin1(node.text));
        item->setEditable(false);
        QStandardItem* parent_item
            = node.parent < 0 ? model->invisibleRootItem() : items[node.parent];
        parent_item->appendRow(item);
        items.push_back(item);
    }
    return model;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    FirstFrame frame(argc, argv);
    QWidget window;
    window.setWindowTitle("Cartivo");
    window.setWindowIcon(QIcon(":/pictures/icon.png"));
    window.setFixedSize(586, 309);
    QFont face("Liberation Sans");
    face.setPixelSize(13);
    face.setBold(true);
    window.setFont(face);

    auto* banner = placed(new QLabel(&window), 1, 8, 354, 114);
    banner->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    banner->setLineWidth(2);
    banner->setAlignment(Qt::AlignCenter);
    banner->setPixmap(QPixmap(":/pictures/banner.png"));

    QFrame* middle = panel(&window, 0, 131, 586, 134, QFrame::Raised);
    auto* memo = placed(new QTextEdit(middle), 8, 19, 305, 97);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setAlignment(Qt::AlignHCenter);
    auto* previous = placed(new QPushButton(middle), 328, 34, 49, 32);
    previous->setIcon(QIcon(":/pictures/arrow_left.png"));
    auto* next = placed(new QPushButton(middle), 328, 66, 49, 33);
    next->setIcon(QIcon(":/pictures/arrow_right.png"));
    auto* list = placed(new QTreeView(middle), 391, 2, 193, 130);
    list->setHeaderHidden(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setModel(subjects(list));
    list->setCurrentIndex(list->model()->index(0, 0));
    list->setFocus();

    QFrame* bottom = panel(&window, 0, 276, 586, 33, QFrame::Raised);
    auto* status = placed(new QLabel("F1 = Ajuda", bottom), 2, 2, 342, 29);
    status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status->setAlignment(Qt::AlignCenter);
    placed(new QPushButton("Copiar", bottom), 344, 2, 72, 29);
    placed(new QPushButton("Menu", bottom), 416, 2, 92, 29);
    placed(new QPushButton("Fechar", bottom), 508, 2, 76, 29);

    window.show();
    return application.exec();
}
