/*
 * Presents the drop-down list to assistive technology as a list with one child per label. Qt asks
 * comboListFactory() for the list's interface; ListAccessible then makes a RowAccessible when a
 * row is first asked for and remembers its id, so later requests get the same object. A row stores
 * just the list and its index, and reads text, place and state from the list at each query.
 * "Press" runs back through pickRow(), which closes the list and calls its callback.
 */
#include "VRXComboListAccessible.h"

#include "VRXComboList.h"

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>

#include <map>
#include <memory>

namespace {

class ListAccessible;

// One shown row of the list.
class RowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowAccessible(VRXComboList *list, int row) : list_(list), row_(row) {}

    // A row's interface can outlast its label: row 7 turns invalid when the list is opened again
    // with 5 labels, or when the list is destroyed.
    bool isValid() const override { return list_ && row_ < list_->rowCount(); }
    // A row is painted, not a widget, so there is no object for Qt to find it by; that is why
    // child() registers it by hand.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return list_ ? list_->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return list_ ? QAccessible::queryAccessibleInterface(list_) : nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!list_)
            return {};
        if (t == QAccessible::Name)
            return list_->labelAt(row_);
        if (t == QAccessible::Description)
            return QStringLiteral("comboListRow");
        return {};
    }

    QRect rect() const override
    {
        if (!list_)
            return {};
        const QRect r = list_->rowRect(row_);
        // For a row scrolled out of view this is an empty rectangle at the list's corner, and
        // state() reports the row as invisible.
        return QRect(list_->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        s.selected = list_ && list_->highlightedRow() == row_;
        s.invisible = !list_ || !list_->isVisible() || list_->rowRect(row_).isEmpty();
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters because the result is a void pointer: the action interface is the
        // second base and need not share the address of `this`.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (list_ && name == pressAction())
            list_->pickRow(row_);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // Becomes null when the list is destroyed, which the methods above test for before they use
    // it.
    QPointer<VRXComboList> list_;
    int row_;
};

class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(VRXComboList *list) : QAccessibleWidget(list, QAccessible::List) {}
    ~ListAccessible() override
    {
        // The rows were registered by hand and belong to no object, so they would stay in Qt's
        // registry after the list is gone.
        for (const auto &[row, id] : rows_)
            QAccessible::deleteAccessibleInterface(id);
    }

    // The cast holds because comboListFactory() creates this interface for a VRXComboList and
    // nothing else.
    VRXComboList *list() const { return static_cast<VRXComboList *>(widget()); }

    // Heard inside its combo box (a popup window is no child of the application).
    QAccessibleInterface *parent() const override
    {
        if (QWidget *owner = list()->parentWidget())
            return QAccessible::queryAccessibleInterface(owner);
        return QAccessibleWidget::parent();
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return QStringLiteral("comboList");
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return list()->rowCount(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // The id is kept rather than a pointer: if Qt has dropped the interface, the lookup gives
        // null and a new row takes its place, where a stored pointer would dangle.
        auto found = rows_.find(index);
        if (found != rows_.end())
            if (QAccessibleInterface *row = QAccessible::accessibleInterface(found->second))
                return row;
        auto *row = new RowAccessible(list(), index);
        // Registering hands the row to Qt, which owns it until its id is deleted. The map is
        // mutable because rows are made on demand in this const method.
        rows_[index] = QAccessible::registerAccessibleInterface(row);
        return row;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Searching the rows made so far is enough, since child() is where rows come from.
        for (const auto &[row, id] : rows_)
            if (QAccessible::accessibleInterface(id) == child)
                return row;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Qt passes screen coordinates, so the global lookup is used; a point on no row gives -1
        // and thus no child.
        const int row = list()->rowAtGlobal(QPoint(x, y));
        return row >= 0 ? child(row) : nullptr;
    }

private:
    mutable std::map<int, QAccessible::Id> rows_;
};

QAccessibleInterface *comboListFactory(const QString &className, QObject *object)
{
    // Qt offers its factories other classes too, and null tells it to look elsewhere for an
    // interface.
    if (className == QLatin1String("VRXComboList"))
        if (auto *list = qobject_cast<VRXComboList *>(object))
            return new ListAccessible(list);
    return nullptr;
}

}  // namespace

namespace vrxcombolist {

void installAccessibility()
{
    // Qt forgets its factories when an application object ends, so each
    // list opened installs it again; Qt keeps one of each.
    QAccessible::installFactory(comboListFactory);
}

}  // namespace vrxcombolist
