/*
 * Supplies the accessible interfaces Qt asks for: install registers factory, and factory picks a
 * wrapper by casting the object it is given. The wrappers keep no state of their own. They read
 * title, selection and expansion from the widget at each query, and turn the press action into the
 * widget's own click method, so a press from assistive technology needs no second selection path.
 */
#include "TemplateViewAccessibility.h"

#include "ButtonView.h"
#include "ImageItemView.h"
#include "VRXTemplateView.h"
#include "VRXViewList.h"

#include <QAccessibleWidget>


namespace templateviewaccessibility {
namespace {

// A widget's name for a listener: what it shows, else its component name.
QString spokenName(const QWidget *widget, const QString &shown)
{
    // The first text that is not empty wins. A list or browser with no accessible name and no tool
    // tip is therefore spoken by its view id, because setViewID stores that as the object name.
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    if (!shown.isEmpty())
        return shown;
    if (!widget->toolTip().isEmpty())
        return widget->toolTip();
    return widget->objectName();
}

class CellAccessible : public QAccessibleWidget {
public:
    explicit CellAccessible(ImagePoint *cell) : QAccessibleWidget(cell, QAccessible::ListItem) {}

    QString text(QAccessible::Text t) const override
    {
        // The static cast holds because factory makes this wrapper only for objects that
        // qobject_cast accepted as an ImagePoint.
        auto *cell = static_cast<ImagePoint *>(widget());
        if (t == QAccessible::Name) {
            auto *item = qobject_cast<ImageItemView *>(cell);
            return spokenName(cell, item ? item->title() : QString());
        }
        if (t == QAccessible::Description)
            return cell->viewID();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        // The flags Qt derives from the widget are kept; the selection flags are added to them.
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = static_cast<ImagePoint *>(widget())->selected();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // A disabled cell ignores the press, as does a request for any other action name.
        if (name == pressAction() && widget()->isEnabled())
            static_cast<ImagePoint *>(widget())->clickSelect();
    }
};

class TitleButtonAccessible : public QAccessibleWidget {
public:
    explicit TitleButtonAccessible(ButtonPoint *button) : QAccessibleWidget(button, QAccessible::PushButton) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            auto *titled = qobject_cast<ButtonView *>(widget());
            return spokenName(widget(), titled ? titled->title() : QString());
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = static_cast<ButtonPoint *>(widget())->expand();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && widget()->isEnabled())
            static_cast<ButtonPoint *>(widget())->click();
    }
};

// A list or the browser: named by its view id.
class ViewAccessible : public QAccessibleWidget {
public:
    ViewAccessible(QWidget *view, QAccessible::Role role) : QAccessibleWidget(view, role) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return spokenName(widget(), QString());
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    // The class name Qt passes is ignored. The casts accept subclasses too, so a ButtonView is
    // caught as a ButtonPoint.
    if (auto *cell = qobject_cast<ImagePoint *>(object))
        return new CellAccessible(cell);
    if (auto *button = qobject_cast<ButtonPoint *>(object))
        return new TitleButtonAccessible(button);
    if (auto *list = qobject_cast<VRXViewList *>(object))
        return new ViewAccessible(list, QAccessible::List);
    if (auto *browser = qobject_cast<VRXTemplateView *>(object))
        return new ViewAccessible(browser, QAccessible::Grouping);
    // Null tells Qt that this factory has nothing for the object, so it goes on looking elsewhere.
    return nullptr;
}

}  // namespace

void install()
{
    // Qt forgets its factories when an application object ends; it keeps
    // one of each, so every view made installs it again.
    QAccessible::installFactory(factory);
}

}  // namespace templateviewaccessibility
