/*
 * Describes the profile button and its menu to assistive technology as a small tree: the button
 * has the menu as its one child, and the menu has its actions as children. Qt calls the installed
 * factory for an object, which picks one of the two interfaces or declines. State is read from the
 * widgets at each query, so nothing here needs updating when the menu opens or closes.
 */
#include "ProfileButtonAccessible.h"

#include "VRXInputGate.h"
#include "VRXProfileButton.h"

#include <QAccessibleWidget>
#include <QMenu>

namespace profileaccessible {
namespace {

class ProfileButtonInterface : public QAccessibleWidget {
public:
    explicit ProfileButtonInterface(VRXProfileButton *button) : QAccessibleWidget(button, QAccessible::ButtonMenu) {}

    // The cast relies on factory, which creates this interface only after qobject_cast has
    // confirmed the type.
    VRXProfileButton *button() const { return static_cast<VRXProfileButton *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // The object name stands in when no accessible name is set, and it is also given as the
        // description.
        if (t == QAccessible::Name)
            return button()->accessibleName().isEmpty() ? button()->objectName() : button()->accessibleName();
        if (t == QAccessible::Description)
            return button()->objectName();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.hasPopup = true;
        s.expandable = true;
        s.expanded = button()->profileMenu()->isVisible();
        // Reported as pressed for as long as the menu is open, even after the mouse button is
        // released.
        s.pressed = button()->isDown() || s.expanded;
        return s;
    }

    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(button()->profileMenu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == button()->profileMenu() ? 0 : -1;
    }

    QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }

    void doAction(const QString &name) override
    {
        // Does nothing for an unknown action name, when the input gate refuses the button, or when
        // the menu is already open. Both offered actions lead to the same result, showing the
        // menu.
        if (!actionNames().contains(name) || !VRXInputGate::accepts(button()) || button()->profileMenu()->isVisible())
            return;
        // The menu's loop would hold the caller's answer until it closes.
        QMetaObject::invokeMethod(button(), &QPushButton::showMenu, Qt::QueuedConnection);
    }
};

// The picker's menu: a pop-up window whose parent is the picker rather than
// the application, so the tree reads the same upwards and downwards.
class ProfileMenuInterface : public QAccessibleWidget {
public:
    explicit ProfileMenuInterface(QMenu *menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    QMenu *menu() const { return static_cast<QMenu *>(widget()); }

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(menu()->parentWidget()); }
    int childCount() const override { return int(menu()->actions().size()); }
    QAccessibleInterface *child(int index) const override
    {
        // An index out of range makes value() return a null action, and the query then returns
        // null instead of reading past the list.
        return QAccessible::queryAccessibleInterface(menu()->actions().value(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // An object that is not an action casts to null, which is not found in the list and gives
        // -1.
        return child ? int(menu()->actions().indexOf(qobject_cast<QAction *>(child->object()))) : -1;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return menu()->objectName();
        return QAccessibleWidget::text(t);
    }
};

// Returning null lets Qt go on to its other factories. The class name is ignored because the casts
// decide. Qt takes ownership of the interface returned.
QAccessibleInterface *factory(const QString &, QObject *object)
{
    if (auto *button = qobject_cast<VRXProfileButton *>(object))
        return new ProfileButtonInterface(button);
    if (auto *menu = qobject_cast<QMenu *>(object)) {
        auto *button = qobject_cast<VRXProfileButton *>(menu->parentWidget());
        // Other menus, including further ones parented to the button, keep Qt's usual interface;
        // only the one that profileMenu() returns is handled here.
        if (button && button->profileMenu() == menu)
            return new ProfileMenuInterface(menu);
    }
    return nullptr;
}

}  // namespace

void install()
{
    // Qt forgets its factories when an application object ends; it keeps
    // one of each, so every button made installs it again.
    QAccessible::installFactory(factory);
}

}  // namespace profileaccessible
