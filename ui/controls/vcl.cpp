#include "vcl.h"

#include <QMenu>
#include <QMouseEvent>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace vcl {

QColor color(const QString& name, const QPalette& palette)
{
    if (name == "clBtnFace")
        return palette.color(QPalette::Button);
    if (name == "clHighlight")
        return palette.color(QPalette::Highlight);
    if (name == "clHighlightText")
        return palette.color(QPalette::HighlightedText);
    if (name == "clWindowText")
        return palette.color(QPalette::WindowText);
    if (name == "clBlack")
        return QColor(0, 0, 0);
    if (name == "clWhite")
        return QColor(255, 255, 255);
    if (name == "clGreen")
        return QColor(0, 128, 0);
    return QColor::fromString(name);
}

QFont with_height(QFont font, int height)
{
    font.setPixelSize(std::max(1, std::abs(height)));
    return font;
}

void align_children(QWidget* parent, QRect area)
{
    std::vector<QWidget*> bottom, right, client;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        const QString align = widget->property("align").toString();
        if (align == "alBottom")
            bottom.push_back(widget);
        else if (align == "alRight")
            right.push_back(widget);
        else if (align == "alClient")
            client.push_back(widget);
    }
    std::stable_sort(bottom.begin(), bottom.end(),
        [](QWidget* a, QWidget* b) { return a->geometry().bottom() > b->geometry().bottom(); });
    std::stable_sort(right.begin(), right.end(),
        [](QWidget* a, QWidget* b) { return a->geometry().right() > b->geometry().right(); });
    for (QWidget* w : bottom) {
        w->setGeometry(area.left(), area.bottom() + 1 - w->height(), area.width(), w->height());
        area.setBottom(area.bottom() - w->height());
    }
    for (QWidget* w : right) {
        w->setGeometry(area.right() + 1 - w->width(), area.top(), w->width(), area.height());
        area.setRight(area.right() - w->width());
    }
    for (QWidget* w : client)
        w->setGeometry(area);
}

namespace {

    class PopupOnRightRelease : public QObject {
    public:
        explicit PopupOnRightRelease(QMenu* menu)
            : QObject(menu)
            , menu_(menu)
        {
        }

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            // A release that a child ignores reaches its parent too; open the menu once.
            if (event->type() == QEvent::MouseButtonRelease && !menu_->isVisible()) {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() == Qt::RightButton)
                    menu_->popup(mouse->globalPosition().toPoint());
            }
            return false;
        }

    private:
        QMenu* menu_;
    };

    void install(QWidget* widget, QObject* hook, std::initializer_list<QWidget*> excluded)
    {
        widget->installEventFilter(hook);
        for (QObject* child : widget->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (w && !w->isWindow()
                && std::find(excluded.begin(), excluded.end(), w) == excluded.end())
                install(w, hook, excluded);
        }
    }

    struct ExceptionHandler {
        const void* owner = nullptr;
        std::function<void()> handle;
    };

    ExceptionHandler& exception_handler()
    {
        static ExceptionHandler handler;
        return handler;
    }

} // namespace

void attach_popup_menu(QWidget* root, QMenu* menu, std::initializer_list<QWidget*> excluded)
{
    install(root, new PopupOnRightRelease(menu), excluded);
}

void guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        handle_exception();
    }
}

void set_exception_handler(const void* owner, std::function<void()> handler)
{
    exception_handler() = { owner, std::move(handler) };
}

void remove_exception_handler(const void* owner)
{
    if (exception_handler().owner == owner)
        exception_handler() = {};
}

void handle_exception()
{
    if (exception_handler().handle)
        exception_handler().handle();
}

} // namespace vcl
