/*
 * Presents a widget that answers VRXAccessibleSource to Qt's accessibility layer. Qt hands an
 * object to the factory, which sends actions to the menu item code and wraps a fitting widget in
 * an interface. Queries go to the source and are merged with what QAccessibleWidget knows. The
 * source's own actions and value changes must pass the input gate first.
 */
#include "VRXAccessible.h"

#include "VRXAccessibleMenuItem.h"

#include "VRXComponent.h"
#include "VRXInputGate.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QAction>
#include <QWidget>

namespace {

// source_ and component_ point to other bases of the wrapped widget itself, so they are not owned
// and are good only as long as it is.
class VRXAccessibleInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    VRXAccessibleInterface(QWidget *widget, VRXAccessibleSource *source, VRXComponent *component)
        : QAccessibleWidget(widget, source->accessibleRole()), source_(source), component_(component)
    {
    }

    QAccessible::Role role() const override { return source_->accessibleRole(); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            // A component's name is taken as it comes, even when empty; the fallback name serves
            // only other widgets.
            if (component_)
                return component_->currentAccessibleName();
            return widget()->accessibleName().isEmpty() ? source_->accessibleFallbackName()
                                                        : widget()->accessibleName();
        case QAccessible::Description:
            return widget()->accessibleDescription().isEmpty() ? widget()->objectName()
                                                                : widget()->accessibleDescription();
        case QAccessible::Value:
            // Text wins over the number: a source with the text "Red" is heard as "Red", one with
            // no text and the value 42 as "42".
            if (const QString value = source_->accessibleValueText(); !value.isEmpty())
                return value;
            return source_->hasAccessibleValue() ? QString::number(source_->accessibleValue()) : QString();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Runs after the base has filled the state, so the source can also overrule a flag the
        // base has set.
        source_->addAccessibleState(s);
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names = source_->accessibleActionNames();
        // The source's actions come first and duplicates are dropped: "Press" joined with the
        // base's "SetFocus" and "Press" gives just "Press", "SetFocus".
        for (const QString &name : QAccessibleWidget::actionNames()) {
            if (!names.contains(name))
                names << name;
        }
        return names;
    }

    void doAction(const QString &name) override
    {
        // A name the source does not list belongs to the base, which handles it without the gate.
        if (!source_->accessibleActionNames().contains(name)) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (VRXInputGate::accepts(widget()))
            source_->doAccessibleAction(name);
    }

    // The widget's own children, then its shown popup.
    int childCount() const override { return QAccessibleWidget::childCount() + (popup() ? 1 : 0); }
    QAccessibleInterface *child(int index) const override
    {
        // The popup takes the index after the widget's own children: with two of them it is child
        // 2. childCount(), child() and indexOfChild() must agree on this.
        if (QWidget *shown = popup(); shown && index == QAccessibleWidget::childCount())
            return QAccessible::queryAccessibleInterface(shown);
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (QWidget *shown = popup(); shown && child && child->object() == shown)
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast must name this exact base, because with several bases its address differs from
        // that of the object and the caller gets only a void pointer.
        if (t == QAccessible::ValueInterface && source_->hasAccessibleValue())
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QVariant currentValue() const override { return source_->accessibleValue(); }
    void setCurrentValue(const QVariant &value) override
    {
        // The number is passed on as given; no range is applied here.
        if (VRXInputGate::accepts(widget()))
            source_->setAccessibleValue(value.toDouble());
    }
    QVariant maximumValue() const override { return source_->accessibleMaximum(); }
    QVariant minimumValue() const override { return source_->accessibleMinimum(); }
    QVariant minimumStepSize() const override { return source_->accessibleStep(); }

private:
    QWidget *popup() const
    {
        QWidget *shown = source_->accessiblePopup();
        // A popup that exists but is hidden counts as none, so the number of children changes as
        // it opens and closes.
        return shown && shown->isVisible() ? shown : nullptr;
    }

    VRXAccessibleSource *source_;
    VRXComponent *component_;
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    if (auto *action = qobject_cast<QAction *>(object))
        return vrxaccessible::menuItemInterface(action);
    auto *widget = qobject_cast<QWidget *>(object);
    // These casts cross from QObject to unrelated base classes. The component may be null, the
    // source may not.
    auto *source = dynamic_cast<VRXAccessibleSource *>(object);
    auto *component = dynamic_cast<VRXComponent *>(object);
    // Null lets Qt go on to its other factories.
    if (!widget || !source)
        return nullptr;
    return new VRXAccessibleInterface(widget, source, component);
}

}  // namespace

namespace vrxaccessible {

void installFactory()
{
    // Qt forgets its factories when an application object ends, so each
    // control made installs it again; Qt keeps one of each.
    QAccessible::installFactory(factory);
}

}  // namespace vrxaccessible
