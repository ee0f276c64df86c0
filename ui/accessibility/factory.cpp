#include "accessibility/factory.h"

#include "accessibility/subject_list.h"
#include "controls/bevel_panel.h"
#include "controls/outline.h"

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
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

QAccessibleInterface* create(const QString& class_name, QObject* object)
{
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
