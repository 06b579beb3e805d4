/*
 * Ties a component's name, tool tip and visible text to what assistive technology is told. Setting
 * the name or changing the tool tip leads to refreshAccessibleName(), which writes a fallback into
 * the widget unless the application has put its own name there. The last fallback written is
 * remembered, and comparing against it is how the two are told apart. The lookups at the end reach
 * the protocol from a plain QObject.
 */
#include "VRXComponent.h"

#include "VRXAccessible.h"

#include <QEvent>
#include <QWidget>

namespace {

// Keeps a component's accessible name in step with its tool tip.
class ToolTipWatcher : public QObject {
public:
    // The watcher is a child of the widget it filters, so Qt deletes it along with that widget.
    ToolTipWatcher(QObject *self, VRXComponent *component) : QObject(self), component_(component)
    {
        setObjectName(QStringLiteral("vrxToolTipWatcher"));
        self->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTipChange)
            component_->refreshAccessibleName();
        // The event is only observed; returning true would keep it from the widget.
        return false;
    }

private:
    VRXComponent *component_;
};

struct KindName {
    VRXKind kind;
    const char *name;
};

constexpr KindName kKindNames[] = {
    {VRXKind::Box, "VRXBox"},
    {VRXKind::Button, "VRXButton"},
    {VRXKind::CheckBox, "VRXCheckBox"},
    {VRXKind::CustomProgress, "VRXCustomProgress"},
    {VRXKind::CustomSlider, "VRXCustomSlider"},
    {VRXKind::DescriptionButton, "VRXDescriptionButton"},
    {VRXKind::ImageStepper, "VRXImageStepper"},
    {VRXKind::ImageView, "VRXImageView"},
    {VRXKind::RadioGroup, "VRXRadioGroup"},
    {VRXKind::RadioCell, "VRXRadioCell"},
    {VRXKind::ScrollView, "VRXScrollView"},
    {VRXKind::TabButton, "VRXTabButton"},
    {VRXKind::TextButton, "VRXTextButton"},
    {VRXKind::TextField, "VRXTextField"},
    {VRXKind::TrimBotton, "VRXTrimBotton"},
    {VRXKind::VirtualComboBox, "VRXVirtualComboBox"},
    {VRXKind::Combobox, "VRXCombobox"},
    {VRXKind::Scroller, "VRXScroller"},
    {VRXKind::TableView, "VRXTableView"},
    {VRXKind::View, "VRXView"},
    {VRXKind::MenuItem, "VRXMenuItem"},
    {VRXKind::Stepper, "VRXStepper"},
    {VRXKind::Slider, "VRXSlider"},
    {VRXKind::PlaySlider, "VRXPlaySlider"},
    {VRXKind::ProgressBar, "VRXProgressBar"},
    {VRXKind::TextView, "VRXTextView"},
    {VRXKind::Window, "VRXWindow"},
    {VRXKind::PlayerWindow, "NSPlayerWindow"},
    {VRXKind::ImageV, "VRXImageV"},
    {VRXKind::VideoView, "VRXVideoView"},
    {VRXKind::URLButton, "VRXURLButton"},
    {VRXKind::OutlineView, "VRXSampleOutlineView"},
};

}  // namespace

// Searches by kind, so the table need not follow the order of the enum; a kind without an entry
// gives "?" rather than null.
const char *vrxKindName(VRXKind kind)
{
    for (const KindName &k : kKindNames) {
        if (k.kind == kind)
            return k.name;
    }
    return "?";
}

VRXComponent::VRXComponent(QObject *self) : self_(self)
{
    vrxaccessible::installFactory();
    // Objects that are not widgets, such as menu items, have no accessible name to keep up. The
    // watcher only stores the pointer here, as the derived class is not yet constructed.
    if (self->isWidgetType())
        new ToolTipWatcher(self, this);
}

VRXComponent::~VRXComponent() = default;

QWidget *VRXComponent::componentWidget() const
{
    return qobject_cast<QWidget *>(self_);
}

QString VRXComponent::getName() const
{
    return self_->objectName();
}

void VRXComponent::setName(const QString &name)
{
    self_->setObjectName(name);
    if (QWidget *w = componentWidget())
        w->setAccessibleDescription(name);
    refreshAccessibleName();
}

// A tool tip "Play" on a control without text becomes both the accessible name and fallbackName_.
// Once text appears, the fallback turns empty and the name is cleared, so Qt reads the text
// itself.
void VRXComponent::refreshAccessibleName()
{
    QWidget *w = componentWidget();
    if (!w)
        return;
    // A name the application set itself is left alone.
    if (!w->accessibleName().isEmpty() && w->accessibleName() != fallbackName_)
        return;
    // Qt's own interfaces read the visible text themselves, but not the
    // tool tip: the fallback carries it.
    fallbackName_ = !visibleText().isEmpty() ? QString() : !w->toolTip().isEmpty() ? w->toolTip() : getName();
    if (w->accessibleName() != fallbackName_)
        w->setAccessibleName(fallbackName_);
}

// Works the name out afresh and writes nothing, so it also serves objects that are not widgets,
// for which only the text and the component name count.
QString VRXComponent::currentAccessibleName() const
{
    const QWidget *w = componentWidget();
    if (w && !w->accessibleName().isEmpty() && w->accessibleName() != fallbackName_)
        return w->accessibleName();
    if (const QString text = visibleText(); !text.isEmpty())
        return text;
    if (w && !w->toolTip().isEmpty())
        return w->toolTip();
    return getName();
}

VRXComponent *vrxComponent(QObject *object)
{
    // A cross cast from QObject to an unrelated base: it needs the object's dynamic type and gives
    // null for a null pointer too.
    return dynamic_cast<VRXComponent *>(object);
}

const VRXComponent *vrxComponent(const QObject *object)
{
    return dynamic_cast<const VRXComponent *>(object);
}

QString vrxComponentName(const QObject *object)
{
    return object ? object->objectName() : QString();
}
