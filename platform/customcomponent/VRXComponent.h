#pragma once
// The protocol every skinned control, box, scroll view, window and menu item
// answers: its component name (kept as the object's objectName and, for a
// widget, as its accessible description; the accessible name falls back to
// it when the control shows no text and has no tool tip), the kind it is,
// and whether it takes an image (the form-skinning dispatch asks both).
// Main thread only, as the widgets it is mixed into.
#include <QImage>
#include <QString>

class QObject;
class QWidget;

// What a component is. The form-skinning code dispatches on it; the kinds of
// distinct classes stay distinct (a trim button or a text button is not a
// VRXButton, a check box not a text button).
enum class VRXKind {
    Box,
    Button,
    CheckBox,
    CustomProgress,
    CustomSlider,
    DescriptionButton,
    ImageStepper,
    ImageView,
    RadioGroup,
    RadioCell,
    ScrollView,
    TabButton,
    TextButton,
    TextField,
    TrimBotton,
    VirtualComboBox,
    Combobox,
    Scroller,
    TableView,
    View,
    MenuItem,
    Stepper,
    Slider,
    PlaySlider,
    ProgressBar,
    TextView,
    Window,
    PlayerWindow,
    ImageV,
    VideoView,
    URLButton,
    OutlineView,
};

// The class name of a kind ("VRXButton"), for logs and tests.
const char *vrxKindName(VRXKind kind);

class VRXComponent {
public:
    virtual ~VRXComponent();

    QString getName() const;
    // Sets the component name (objectName, accessible description) and
    // refreshes the accessible name where it falls back to the name.
    void setName(const QString &name);

    virtual VRXKind componentKind() const = 0;
    // Whether setImage() means anything: button, trim button, text button,
    // custom slider and image view take an image; the others do not.
    virtual bool takesImage() const { return false; }
    // The control's image (its normal-state image for buttons, the knob for
    // a slider). Ignored by controls that take none. A null image clears it.
    virtual void setImage(const QImage &image) { (void)image; }

    // What a person should hear: a name the application set, else the
    // visible text, else the tool tip, else the component name.
    QString currentAccessibleName() const;

    QObject *componentObject() const { return self_; }
    QWidget *componentWidget() const;

    // Called when the control's visible text or tool tip changes (tool tips
    // are watched): a widget with Qt's own accessible interface gets the
    // tool tip, else the component name, as its accessible name while it
    // shows no text.
    void refreshAccessibleName();

protected:
    explicit VRXComponent(QObject *self);
    // The text a person sees on the control (none by default).
    virtual QString visibleText() const { return {}; }

private:
    QObject *self_;
    QString fallbackName_;  // the accessible name this protocol set, if any
};

// The component protocol of an object, or null when it has none.
VRXComponent *vrxComponent(QObject *object);
const VRXComponent *vrxComponent(const QObject *object);
// The component name of any object: its objectName.
QString vrxComponentName(const QObject *object);
