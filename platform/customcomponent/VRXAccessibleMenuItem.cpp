/*
 * Gives menu entries an accessible interface, which they lack by themselves because an action is
 * not a widget. menuItemInterface() decides which actions qualify. The interface then looks up the
 * menu or menu bar showing the action at each call and takes window, parent, rectangle and
 * visibility from it. A submenu is the item's single child.
 */
#include "VRXAccessibleMenuItem.h"

#include "VRXComponent.h"
#include "VRXInputGate.h"

#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace vrxaccessible {

namespace {

// The text a person hears: mnemonic marks taken out, "&&" read as "&".
QString withoutMnemonics(QString text)
{
    // A control character holds the place of "&&" while single marks are removed: "Save && E&xit"
    // becomes "Save & Exit".
    const QChar kept(0x1);
    return text.replace(QStringLiteral("&&"), kept).remove(QLatin1Char('&')).replace(kept, QLatin1Char('&'));
}

class MenuItemInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit MenuItemInterface(QAction *action) : action_(action) {}

    // An action that still exists but was taken out of its menu is invalid too.
    bool isValid() const override { return action_ && owner(); }
    QObject *object() const override { return action_; }
    QWindow *window() const override
    {
        QWidget *w = owner();
        // The handle is null as long as the window has no native window yet.
        return w ? w->window()->windowHandle() : nullptr;
    }

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(owner()); }
    int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && childCount() == 1 ? QAccessible::queryAccessibleInterface(action_->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && childCount() == 1 && child->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!action_)
            return {};
        switch (t) {
        case QAccessible::Name:
            return withoutMnemonics(action_->text());
        case QAccessible::Description:
            return action_->objectName();
        case QAccessible::Accelerator:
            return action_->shortcut().toString(QKeySequence::NativeText);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        QWidget *w = owner();
        // Stays invalid when there is no owner or the owner gives the action no place; the result
        // is then an empty rectangle. The geometry is in the owner's coordinates and has to be
        // mapped to the screen.
        QRect r;
        if (auto *menu = qobject_cast<QMenu *>(w))
            r = menu->actionGeometry(action_);
        else if (auto *bar = qobject_cast<QMenuBar *>(w))
            r = bar->actionGeometry(action_);
        return w && r.isValid() ? QRect(w->mapToGlobal(r.topLeft()), r.size()) : QRect();
    }

    QAccessible::Role role() const override
    {
        return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        QWidget *w = owner();
        if (!action_ || !w)
            return s;
        s.disabled = !action_->isEnabled();
        // An item of a closed menu is invisible even though the action's own visible flag is set.
        s.invisible = !action_->isVisible() || !w->isVisible();
        s.offscreen = s.invisible;
        s.focusable = !action_->isSeparator();
        const QAction *active = nullptr;
        if (auto *menu = qobject_cast<QMenu *>(w))
            active = menu->activeAction();
        else if (auto *bar = qobject_cast<QMenuBar *>(w))
            active = bar->activeAction();
        // Focus here means the owner's highlighted item, not the widget with keyboard focus. With
        // nothing highlighted, active is null and cannot match the action.
        s.focused = active == action_;
        s.checkable = action_->isCheckable();
        s.checked = action_->isChecked();
        s.hasPopup = action_->menu() != nullptr;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        // Separators offer no action, which also makes doAction() refuse them.
        if (!action_ || action_->isSeparator())
            return {};
        QStringList names{pressAction()};
        if (action_->menu())
            names << showMenuAction();
        return names;
    }

    void doAction(const QString &name) override
    {
        // The name is checked against the current list, so "ShowMenu" is refused once the action
        // has no submenu.
        if (!action_ || !action_->isEnabled() || !actionNames().contains(name) || !VRXInputGate::accepts(owner()))
            return;
        if (!action_->menu()) {
            // The one path of a mouse click and a shortcut.
            action_->trigger();
            // A slot run by trigger() may destroy the action, so nothing of it is touched
            // afterwards.
            return;
        }
        // For an item with a submenu, both actions toggle: an open submenu is hidden, a closed one
        // is opened by making the item active in its owner.
        if (action_->menu()->isVisible())
            action_->menu()->hide();
        else if (auto *bar = qobject_cast<QMenuBar *>(owner()))
            bar->setActiveAction(action_);
        else if (auto *menu = qobject_cast<QMenu *>(owner()))
            menu->setActiveAction(action_);
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // The menu or menu bar that shows the item.
    QWidget *owner() const
    {
        if (!action_)
            return nullptr;
        // An action can sit in several places, such as a tool bar and two menus. The first menu or
        // menu bar found counts, and other objects are passed over.
        for (QObject *o : action_->associatedObjects())
            if (qobject_cast<QMenu *>(o) || qobject_cast<QMenuBar *>(o))
                return static_cast<QWidget *>(o);
        return nullptr;
    }

    // Becomes null when the action is destroyed, which is why the methods test it before use.
    QPointer<QAction> action_;
};

}  // namespace

QAccessibleInterface *menuItemInterface(QAction *action)
{
    if (!action)
        return nullptr;
    const VRXComponent *component = vrxComponent(action);
    const bool namedMenu = action->menu() && action->menu()->menuAction() == action && !action->objectName().isEmpty();
    // Two kinds qualify: a component of the MenuItem kind, and a named action that its menu
    // reports as its own. For others the result is null, so a submenu's action without an object
    // name gets no interface unless it is such a component.
    if (!(component && component->componentKind() == VRXKind::MenuItem) && !namedMenu)
        return nullptr;
    return new MenuItemInterface(action);
}

}  // namespace vrxaccessible
