// SPDX-License-Identifier: MIT
#include "windows/popup_menu.h"

#include "platform/lost_presses.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

class PopupOnRightRelease : public QObject {
public:
    PopupOnRightRelease(QWidget* root, QMenu* menu, std::initializer_list<QWidget*> excluded)
        : QObject(menu)
        , root_(root)
        , menu_(menu)
        , excluded_(excluded.begin(), excluded.end())
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A release that a child ignores reaches its parent too; open the menu once. A
        // release that comes after the window closed (a menu command closed it while the
        // button was down) opens nothing, nor does one that only ends a lost press.
        if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType()
            && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && !menu_->isVisible()
            && root_->isVisible() && !is_lost_release(event)
            && reaches(static_cast<QWidget*>(watched)))
            menu_->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return false;
    }

private:
    bool reaches(const QWidget* widget) const
    {
        if (widget->window() != root_)
            return false;
        for (const QWidget* excluded : excluded_) {
            if (excluded && (excluded == widget || excluded->isAncestorOf(widget)))
                return false;
        }
        return true;
    }

    QWidget* root_;
    QMenu* menu_;
    std::vector<QPointer<QWidget>> excluded_;
};

} // namespace

void attach_popup_menu(QWidget* root, QMenu* menu, std::initializer_list<QWidget*> excluded)
{
    new PopupOnRightRelease(root, menu, excluded);
}
