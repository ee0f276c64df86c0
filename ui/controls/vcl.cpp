#include "vcl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <exception>

namespace vcl {

QColor resolve(Color color, const QPalette& palette)
{
    switch (color) {
    case clBtnFace:
        return palette.color(QPalette::Button);
    case clHighlight:
        return palette.color(QPalette::Highlight);
    case clHighlightText:
        return palette.color(QPalette::HighlightedText);
    case clWindowText:
        return palette.color(QPalette::WindowText);
    case clBlack:
        return QColor(0, 0, 0);
    case clWhite:
        return QColor(255, 255, 255);
    case clGreen:
        return QColor(0, 128, 0);
    case clOrange:
        return QColor(255, 128, 0);
    case clLightYellow:
        return QColor(255, 255, 128);
    }
    return {};
}

QString name(Color color)
{
    return QString::fromLatin1(QMetaEnum::fromType<Color>().valueToKey(color));
}

bool is_system(Color color)
{
    return color == clBtnFace || color == clHighlight || color == clHighlightText
        || color == clWindowText;
}

static double luminance(const QColor& c)
{
    const auto channel
        = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ink(Color text, const QColor& face, const QPalette& palette, QPalette::ColorRole role)
{
    const QColor wanted = resolve(text, palette);
    if (is_system(text) || contrast(wanted, face) >= 4.5)
        return wanted;
    return palette.color(role);
}

void draw_focus_mark(QPainter& painter, const QRect& rect, const QPalette& palette)
{
    painter.save();
    painter.setPen(QPen(palette.color(QPalette::ButtonText), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

QFont with_height(QFont font, int height)
{
    font.setPixelSize(std::max(1, std::abs(height)));
    return font;
}

namespace {

    class PopupOnRightRelease : public QObject {
    public:
        PopupOnRightRelease(QWidget* root, QMenu* menu)
            : QObject(menu)
            , root_(root)
            , menu_(menu)
        {
        }

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            // A release that a child ignores reaches its parent too; open the menu once. A
            // release that comes after the window closed (a menu command closed it while the
            // button was down) opens nothing.
            if (event->type() == QEvent::MouseButtonRelease && !menu_->isVisible()
                && root_->isVisible()) {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() == Qt::RightButton)
                    menu_->popup(mouse->globalPosition().toPoint());
            }
            return false;
        }

    private:
        QWidget* root_;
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

    // Any popup, ours or one of Qt's own (a text area's or a scroll bar's menu), takes the
    // mouse from whatever it was holding down in the window.
    class PopupWatcher : public QObject {
    public:
        explicit PopupWatcher(QWidget* root)
            : QObject(root)
            , root_(root)
        {
            qApp->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && watched->isWidgetType()
                && static_cast<QWidget*>(watched)->windowType() == Qt::Popup)
                end_presses(root_);
            return false;
        }

    private:
        QWidget* root_;
    };

    struct ExceptionHandler {
        const void* owner = nullptr;
        std::function<void()> handle;
    };

    ExceptionHandler& exception_handler()
    {
        static ExceptionHandler handler;
        return handler;
    }

    QEvent::Type press_lost_event()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    // The last word when nobody can show the box: one line on stderr, and the program goes on.
    void report(const char* where)
    {
        const char* what = "";
        try {
            if (const auto current = std::current_exception())
                std::rethrow_exception(current);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        qWarning("Cartivo: erro %s%s%s", where, *what ? ": " : "", what);
    }

} // namespace

void attach_popup_menu(QWidget* root, QMenu* menu, std::initializer_list<QWidget*> excluded)
{
    install(root, new PopupOnRightRelease(root, menu), excluded);
    new PopupWatcher(root);
}

bool ends_presses(const QEvent* event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::WindowBlocked || type == QEvent::Hide || type == press_lost_event();
}

void end_presses(QWidget* root)
{
    QEvent lost { press_lost_event() };
    QCoreApplication::sendEvent(root, &lost);
    for (QWidget* child : root->findChildren<QWidget*>())
        QCoreApplication::sendEvent(child, &lost);
}

QMouseEvent lost_release()
{
    return QMouseEvent(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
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
    if (!exception_handler().handle) {
        report("sem tratador");
        return;
    }
    try {
        exception_handler().handle();
    } catch (...) {
        report("no tratador de erros");
    }
}

} // namespace vcl
