#include "bevel_panel.h"

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace vcl {

// Light on the top and left edges and shadow on the bottom and right for a raised bevel, the
// other way round for a lowered one; each ring shrinks the rectangle by one pixel.
static void frame3d(QPainter& painter, QRect& r, const QColor& top, const QColor& bottom, int width)
{
    for (int i = 0; i < width; ++i) {
        painter.fillRect(r.left(), r.top(), r.width(), 1, top);
        painter.fillRect(r.left(), r.top(), 1, r.height(), top);
        painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottom);
        painter.fillRect(r.right(), r.top(), 1, r.height(), bottom);
        r.adjust(1, 1, -1, -1);
    }
}

void PanelLook::paint(QWidget& widget, const QString& caption) const
{
    QPainter painter(&widget);
    const QPalette& pal = widget.palette();
    const QColor face = resolve(color, pal);
    const QColor light = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Dark);
    QRect r = widget.rect();
    const auto bevel = [&](Bevel b) {
        if (b != bvNone)
            frame3d(painter, r, b == bvRaised ? light : shadow, b == bvRaised ? shadow : light,
                bevel_width);
    };
    bevel(bevel_outer);
    frame3d(painter, r, face, face, border_width);
    bevel(bevel_inner);
    painter.fillRect(r, face);
    if (!caption.isEmpty()) {
        painter.setPen(ink(font_color, face, pal, QPalette::ButtonText));
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption);
    }
}

} // namespace vcl

namespace {

class PanelAccessible : public QAccessibleWidget {
public:
    explicit PanelAccessible(BevelPanel* panel)
        : QAccessibleWidget(panel, panel->accessibleRole())
    {
    }
    QAccessible::Role role() const override
    {
        return static_cast<BevelPanel*>(widget())->accessibleRole();
    }
};

// A push button whose press action does what a click does, with the panel's own events. It
// runs from the event loop, so that a menu it opens does not hold up the screen reader's call.
class PanelButtonAccessible : public QAccessibleWidget {
public:
    explicit PanelButtonAccessible(PanelButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<PanelButton*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            QTimer::singleShot(0, static_cast<PanelButton*>(widget()), &PanelButton::press);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* panel_accessible(const QString& class_name, QObject* object)
{
    if (class_name == QLatin1String("BevelPanel"))
        return new PanelAccessible(static_cast<BevelPanel*>(object));
    if (class_name == QLatin1String("PanelButton"))
        return new PanelButtonAccessible(static_cast<PanelButton*>(object));
    return nullptr;
}

// Before any panel exists: Qt keeps the first interface it makes for a widget.
const bool panel_accessible_installed = [] {
    QAccessible::installFactory(&panel_accessible);
    return true;
}();

} // namespace

BevelPanel::BevelPanel(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BevelPanel::setCaption(const QString& caption)
{
    caption_ = caption;
    setAccessibleName(caption.trimmed()); // also tells screen readers of the change
    update();
}

void BevelPanel::paintEvent(QPaintEvent*)
{
    look().paint(*this, caption_);
}

PanelButton::PanelButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PanelButton::paintEvent(QPaintEvent*)
{
    look().paint(*this, text());
}

// The button's own press goes first, so that a handler that opens a menu finds it down and the
// menu's end of presses releases it.
void PanelButton::mousePressEvent(QMouseEvent* event)
{
    held_ |= event->button();
    if (event->button() == Qt::LeftButton)
        QAbstractButton::mousePressEvent(event);
    emit mouseDown(event->button());
    event->accept();
}

void PanelButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!(held_ & event->button())) {
        event->ignore(); // its press was lost, or was not ours
        return;
    }
    held_ &= ~event->button();
    if (event->button() == Qt::LeftButton)
        QAbstractButton::mouseReleaseEvent(event);
    emit mouseUp(event->button());
}

bool PanelButton::event(QEvent* event)
{
    if (vcl::ends_presses(event))
        endPresses();
    return QAbstractButton::event(event);
}

void PanelButton::press()
{
    emit mouseDown(Qt::NoButton);
    click();
    emit mouseUp(Qt::NoButton);
}

void PanelButton::endPresses()
{
    // Qt's button also keeps in mind that the button went down on it, and would take a drag
    // back onto it for the press again; a release off the button ends that, clicking nothing.
    if (held_ & Qt::LeftButton) {
        QMouseEvent lost = vcl::lost_release();
        QAbstractButton::mouseReleaseEvent(&lost);
    }
    setDown(false);
    for (const Qt::MouseButton button : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton }) {
        if (held_ & button) {
            held_ &= ~button;
            emit mouseUp(button);
        }
    }
}
