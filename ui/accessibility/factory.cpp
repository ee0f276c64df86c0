// SPDX-License-Identifier: MIT
#include "accessibility/factory.h"

#include "accessibility/subject_list.h"
#include "controls/bevel_panel.h"
#include "controls/outline.h"

#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QTimer>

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

// The application's windows, and after them the open menu. Qt 6.4 and 6.8 leave popups out of the
// application's children, so a screen reader that asks where the focused menu sits finds it
// nowhere: Orca 43 takes it for a dead object and says nothing.
class ApplicationAccessible : public QAccessibleApplication {
public:
    int childCount() const override
    {
        return QAccessibleApplication::childCount() + (popup() ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override
    {
        QWidget* shown = popup();
        if (shown && index == QAccessibleApplication::childCount())
            return QAccessible::queryAccessibleInterface(shown);
        return QAccessibleApplication::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        QWidget* shown = popup();
        if (shown && child && child->object() == shown)
            return QAccessibleApplication::childCount();
        return QAccessibleApplication::indexOfChild(child);
    }

private:
    static QWidget* popup() { return QApplication::activePopupWidget(); }
};

QAccessibleInterface* create(const QString& class_name, QObject* object)
{
    if (object && object == qApp)
        return new ApplicationAccessible;
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // Screen readers take a top-level window for a frame, named by its caption.
    if (class_name == QLatin1String("TFormPrincipal"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (class_name == QLatin1String("BevelPanel"))
        return new PanelAccessible(static_cast<BevelPanel*>(widget));
    if (class_name == QLatin1String("PanelButton"))
        return new PanelButtonAccessible(static_cast<PanelButton*>(widget));
    // The help's pages hold the text and its labels, and are no control of their own: as a
    // plain container Orca passes over them instead of naming an unnamed "layered pane".
    if (class_name == QLatin1String("Notebook"))
        return new QAccessibleWidget(widget, QAccessible::Client);
    if (class_name == QLatin1String("Outline"))
        return subject_list_accessible(static_cast<Outline*>(widget));
    // Notifications: the invisible notice, and the copy's note.
    if (class_name == QLatin1String("Announcer") || class_name == QLatin1String("Note"))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}

} // namespace

void install_accessible_factory()
{
    QAccessible::installFactory(&create);
}
