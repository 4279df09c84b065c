// What a screen reader meets in the dialogs (through Qt's accessibility bridge, AT-SPI on Linux): the
// controls in template order, the groups of platform/common/groups.h as objects of their own with the
// controls inside them, frames and lines as separators, and menu items whose key is the access key the
// open menu takes (its letter, not Alt and the letter, which only the menu bar takes).
#include "platform/qt/platform_p.h"

#include "platform/common/groups.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QMenu>
#include <QRegion>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {

// A group's container: a widget of its own class, which the factory knows at a glance (a property to
// look up would cost every widget's first question).
class GroupContainer : public QWidget {
public:
    using QWidget::QWidget;
};

// The dialog's accessible children: its controls in template order, a group in the place of its first
// control; frames lie behind what they surround for painting, which is not the order they are read in.
class TemplateDialogAccessible : public QAccessibleWidget {
public:
    explicit TemplateDialogAccessible(TemplateDialog *dialog) : QAccessibleWidget(dialog, QAccessible::Dialog) {}

    int childCount() const override { return static_cast<int>(children().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const std::vector<QWidget *> all = children();
        if (index < 0 || index >= static_cast<int>(all.size()))
            return nullptr;
        return QAccessible::queryAccessibleInterface(all[static_cast<std::size_t>(index)]);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const std::vector<QWidget *> all = children();
        const auto found = std::find(all.begin(), all.end(), child ? child->object() : nullptr);
        return found == all.end() ? -1 : static_cast<int>(found - all.begin());
    }

private:
    std::vector<QWidget *> children() const
    {
        auto *dialog = static_cast<TemplateDialog *>(widget());
        dialog->makeAccessibleGroups();   // whoever reads the tree meets the groups
        std::vector<QWidget *> result;
        for (const auto &[id, control] : dialog->controls()) {
            QWidget *outermost = control;
            while (outermost->parentWidget() && outermost->parentWidget() != dialog)
                outermost = outermost->parentWidget();
            if (std::find(result.begin(), result.end(), outermost) == result.end())
                result.push_back(outermost);
        }
        return result;
    }
};

// A menu item as the open menu offers it: the standard item, with its access key as the menu takes it.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QMenu *menu, QAction *action) : menu_(menu), action_(action) {}

    bool isValid() const override { return menu_ && action_; }
    QObject *object() const override { return action_; }
    QWindow *window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(menu_); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (!action_)
            return QString();
        if (t == QAccessible::Name)
            return withoutAccessKeys(action_->text());
        if (t == QAccessible::Accelerator)
            return accessKey();
        return QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!menu_ || !action_)
            return QRect();
        const QRect r = menu_->actionGeometry(action_);
        return QRect(menu_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!action_)
            return s;
        s.disabled = !action_->isEnabled();
        s.focusable = action_->isEnabled();
        s.focused = menu_ && menu_->activeAction() == action_;
        s.invisible = !action_->isVisible();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && action_ && action_->isEnabled())
            action_->trigger();
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        const QString key = accessKey();
        return name == pressAction() && !key.isEmpty() ? QStringList{key} : QStringList{};
    }

private:
    // The letter after the item's "&".
    QString accessKey() const
    {
        const QString text = action_ ? action_->text() : QString();
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != QLatin1Char('&'))
                continue;
            if (text[i + 1] != QLatin1Char('&'))
                return text[i + 1].toUpper();
            ++i;
        }
        return QString();
    }

    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
};

// A menu pop-up whose items are MenuItemAccessible; the rest as Qt's own menu answers it.
class MenuAccessible : public QAccessibleWidget {
public:
    explicit MenuAccessible(QMenu *menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    int childCount() const override { return static_cast<int>(menu()->actions().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAction *> actions = menu()->actions();
        if (index < 0 || index >= actions.size())
            return nullptr;
        QAction *action = actions[index];
        auto &items = const_cast<MenuAccessible *>(this)->items_;
        for (const auto &[known, item] : items)
            if (known == action)
                return item;
        QAccessibleInterface *item = new MenuItemAccessible(menu(), action);
        QAccessible::registerAccessibleInterface(item);   // deleted with its action
        items.emplace_back(action, item);
        return item;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? static_cast<int>(menu()->actions().indexOf(qobject_cast<QAction *>(child->object()))) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAction *action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        const int index = action ? static_cast<int>(menu()->actions().indexOf(action)) : -1;
        return index >= 0 ? child(index) : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return withoutAccessKeys(menu()->title());
        return QAccessibleWidget::text(t);
    }

private:
    QMenu *menu() const { return static_cast<QMenu *>(widget()); }
    // Each item's interface once made, owned by Qt's accessibility cache, which deletes it with its action
    // (the pointer to the action then reads null, and no item is looked at again).
    std::vector<std::pair<QPointer<QAction>, QAccessibleInterface *>> items_;
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (auto *dialog = dynamic_cast<TemplateDialog *>(object); dialog && className == QLatin1String(dialog->metaObject()->className()))
        return new TemplateDialogAccessible(dialog);
    if (className == QLatin1String("QWidget") && dynamic_cast<GroupContainer *>(object))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (className == QLatin1String("QFrame") && dynamic_cast<ShadeFrame *>(object))
        return new QAccessibleWidget(widget, QAccessible::Separator);
    if (className == QLatin1String("QMenu"))
        return new MenuAccessible(static_cast<QMenu *>(object));
    return nullptr;
}

// Once the accessibility layer becomes active (a screen reader starts, or the bridge has found the
// accessibility bus), every open dialog makes its groups before the first question reaches it.
class GroupsOnActivation : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (!active)
            return;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *dialog = dynamic_cast<TemplateDialog *>(window))
                dialog->makeAccessibleGroups();
    }
};

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        static GroupsOnActivation groupsOnActivation;
        QAccessible::installActivationObserver(&groupsOnActivation);
        return true;
    }();
    (void)installed;
}

AccessibleGroups buildAccessibleGroups(TemplateDialog &dialog, const std::vector<common::Control> &controls)
{
    // Each group is a container over the whole dialog, so that its controls keep their places; it takes
    // clicks only where its controls are (fitAccessibleGroups), so that it hides nothing.
    AccessibleGroups made;
    made.parents.assign(controls.size(), nullptr);
    for (const common::ControlGroup &group : common::controlGroups(controls)) {
        QWidget *parent = group.parent >= 0 ? made.containers[static_cast<std::size_t>(group.parent)] : &dialog;
        auto *container = new GroupContainer(parent);
        container->setGeometry(QRect(QPoint(0, 0), dialog.size()));
        container->setFocusPolicy(Qt::NoFocus);
        container->setAccessibleName(QString::fromStdString(common::groupName(controls, group)));
        for (std::size_t member : group.members)
            made.parents[member] = container;
        made.containers.push_back(container);
    }
    return made;
}

void fitAccessibleGroups(TemplateDialog &dialog)
{
    // A container paints its controls only inside its mask: once the controls have moved (the dialog
    // drawn in a smaller font), the mask follows them, or they would be drawn cut where they no longer
    // lie inside their old places.
    const std::vector<QWidget *> &containers = dialog.groupContainers();
    for (QWidget *container : containers)
        container->setGeometry(QRect(QPoint(0, 0), dialog.size()));
    for (QWidget *container : containers) {
        QRegion area;
        for (const auto &[id, control] : dialog.controls())
            if (container->isAncestorOf(control))
                // A nested container lies at (0, 0) of this one. One pixel more on every side: at a
                // fractional scale a control's edge falls inside a screen pixel the mask would leave out.
                area += control->geometry().adjusted(-1, -1, 1, 1);
        container->setMask(area);
    }
}

} // namespace platform
