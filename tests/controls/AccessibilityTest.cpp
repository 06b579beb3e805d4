// What assistive technology sees of every control: its role, its name (the
// visible text or tool tip, else the component name) and its description
// (the component name), through Qt's own accessibility queries.
#include "ControlsFixture.h"
#include "VRXCustomComponent.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <functional>

namespace {

// One control and what its accessible interface must report. The test names the control after make
// has run, so a control with neither text nor tool tip is expected to answer "comp".
struct RoleCase {
    const char *kind;
    std::function<QWidget *(QWidget *)> make;  // named "comp" afterwards
    QAccessible::Role role;
    QString name;  // expected name; "comp" for the component name
    bool press;    // offers "Press"
};

using AccessibilityTest = ControlsTest;

// Makes a factory for controls that need nothing but a parent. Controls with a text or a list of
// items have their own lambdas in the table.
template <class T>
std::function<QWidget *(QWidget *)> plain()
{
    return [](QWidget *p) { return new T(p); };
}

TEST_F(AccessibilityTest, EveryControlHasItsRoleNameAndDescription)
{
    // Each maker returns the widget to be queried, which need not be the one it built first: the
    // radio cell's row creates a group and hands back its first cell. The parent owns them all, so
    // nothing is deleted here.
    const RoleCase cases[] = {
        {"VRXButton", plain<VRXButton>(), QAccessible::PushButton, "comp", true},
        {"VRXButton with tool tip",
         [](QWidget *p) {
             auto *b = new VRXButton(p);
             b->setToolTip("Play");
             return b;
         },
         QAccessible::PushButton, "Play", true},
        {"VRXTrimBotton", plain<VRXTrimBotton>(), QAccessible::PushButton, "comp", true},
        {"VRXTextButton", [](QWidget *p) { return new VRXTextButton("Export", p); }, QAccessible::PushButton,
         "Export", true},
        {"VRXCheckBox", [](QWidget *p) { return new VRXCheckBox("Mute", p); }, QAccessible::CheckBox, "Mute", true},
        {"VRXTabButton", [](QWidget *p) { return new VRXTabButton("Audio", p); }, QAccessible::PageTab, "Audio",
         true},
        {"VRXDescriptionButton", [](QWidget *p) { return new VRXDescriptionButton("MP4", "H.264 video", p); },
         QAccessible::PushButton, "MP4", true},
        {"VRXRadioGroup", [](QWidget *p) { return new VRXRadioGroup({"A", "B"}, p); }, QAccessible::Grouping,
         "comp", false},
        {"VRXRadioGroup cell",
         [](QWidget *p) { return (new VRXRadioGroup({"Left", "Right"}, p))->cellAtIndex(0); },
         QAccessible::RadioButton, "Left", true},
        {"VRXTextField", plain<VRXTextField>(), QAccessible::EditableText, "comp", false},
        {"VRXVirtualComboBox", plain<VRXVirtualComboBox>(), QAccessible::ComboBox, "comp", true},
        {"VRXCombobox",
         [](QWidget *p) {
             auto *box = new VRXCombobox(p);
             box->addItems({"MP4", "AVI"});
             return box;
         },
         QAccessible::ComboBox, "MP4", true},
        {"VRXScrollView", [](QWidget *p) { return VRXScrollView::withTable(p); }, QAccessible::Pane, "comp", false},
        {"VRXScroller", [](QWidget *p) { return new VRXScroller(Qt::Vertical, p); }, QAccessible::ScrollBar, "comp",
         false},
        {"VRXTableView", plain<VRXTableView>(), QAccessible::Table, "comp", false},
        {"VRXCustomSlider", plain<VRXCustomSlider>(), QAccessible::Slider, "comp", false},
        {"VRXCustomProgress", plain<VRXCustomProgress>(), QAccessible::ProgressBar, "comp", false},
        {"VRXImageStepper", plain<VRXImageStepper>(), QAccessible::SpinBox, "comp", false},
        {"VRXImageView", plain<VRXImageView>(), QAccessible::Graphic, "comp", false},
        {"VRXBox", plain<VRXBox>(), QAccessible::Grouping, "comp", false},
        {"VRXView", plain<VRXView>(), QAccessible::Client, "comp", false},
        {"VRXStepper", plain<VRXStepper>(), QAccessible::SpinBox, "comp", false},
        {"VRXSlider", plain<VRXSlider>(), QAccessible::Slider, "comp", false},
        {"VRXPlaySlider", plain<VRXPlaySlider>(), QAccessible::Slider, "comp", false},
        {"VRXProgressBar", plain<VRXProgressBar>(), QAccessible::ProgressBar, "comp", false},
        {"VRXTextView", plain<VRXTextView>(), QAccessible::EditableText, "comp", false},
    };
    for (const RoleCase &c : cases) {
        SCOPED_TRACE(c.kind);
        QWidget *w = c.make(host());
        auto *component = vrxComponent(w);
        ASSERT_NE(component, nullptr);
        // Comes after make on purpose: a text or tool tip already set has to win over the
        // component name, as with "Play", while the description takes the component name in each
        // case.
        component->setName("comp");
        EXPECT_EQ(w->objectName(), "comp");
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
        EXPECT_EQ(iface->text(QAccessible::Description), "comp");
        // A control without an action interface counts as one without actions, so rows that expect
        // no press pass either way.
        const QStringList actions = iface->actionInterface() ? iface->actionInterface()->actionNames() : QStringList();
        EXPECT_EQ(actions.contains(QAccessibleActionInterface::pressAction()), c.press) << actions.join(",").toStdString();
    }
}

TEST_F(AccessibilityTest, NameFollowsTheToolTipAndTheTitle)
{
    VRXCustomSlider slider(host());
    slider.setName("volumeSlider");
    // The same interface is asked before and after the tool tip changes, so the name has to be
    // worked out at each query and not stored when the interface is made.
    QAccessibleInterface *sliderFace = QAccessible::queryAccessibleInterface(&slider);
    EXPECT_EQ(sliderFace->text(QAccessible::Name), "volumeSlider");
    slider.setToolTip("Volume");
    EXPECT_EQ(sliderFace->text(QAccessible::Name), "Volume");

    VRXStepper stepper(host());
    stepper.setName("partLength");
    stepper.setToolTip("Part length");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&stepper)->text(QAccessible::Name), "Part length");
    // Taking the tool tip away must bring the component name back.
    stepper.setToolTip(QString());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&stepper)->text(QAccessible::Name), "partLength");

    VRXTextButton button(host());
    button.setName("okButton");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&button)->text(QAccessible::Name), "okButton");
    // A title set later replaces the component name, just as a title given to the constructor
    // does.
    button.setAttributedTitle({"OK", {}});
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&button)->text(QAccessible::Name), "OK");

    VRXSlider named(host());
    // Set before setName(), so the component name has the chance to overwrite it and must not.
    named.setAccessibleName("Zoom");
    named.setName("zoomSlider");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&named)->text(QAccessible::Name), "Zoom")
        << "a name the application set stays";
}

TEST_F(AccessibilityTest, ValuesOfSliderStepperAndComboBox)
{
    VRXCustomSlider slider(host());
    slider.setMinValue(0);
    slider.setMaxValue(10);
    slider.setDoubleValue(4);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&slider);
    ASSERT_NE(iface->valueInterface(), nullptr);
    EXPECT_EQ(iface->valueInterface()->currentValue().toDouble(), 4);
    EXPECT_EQ(iface->valueInterface()->maximumValue().toDouble(), 10);
    // Writes through the interface, as assistive technology would, and must reach the control
    // itself. The fraction shows that the value isn't rounded to whole steps.
    iface->valueInterface()->setCurrentValue(7.5);
    EXPECT_EQ(slider.doubleValue(), 7.5);

    VRXImageStepper stepper(host());
    QAccessibleInterface *stepperFace = QAccessible::queryAccessibleInterface(&stepper);
    // One increase on a new stepper has to give 1.
    stepperFace->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(stepperFace->valueInterface()->currentValue().toDouble(), 1);

    auto table = std::make_shared<InfoTable>();
    table->addInfo(std::make_shared<ComboboxItemInfo>("Small", 1));
    table->addInfo(std::make_shared<ComboboxItemInfo>("Large", 2));
    // The table is registered under the name the box gets below. Both must be in place before
    // reloadData(), and the items before one is selected.
    UIInfoDB::getInstance().addTable("sizeBox", table);
    VRXVirtualComboBox box(host());
    box.setName("sizeBox");
    box.reloadData();
    // The index counts from 0, so 1 picks the second entry, "Large".
    box.selectItemAtIndex(1);
    QAccessibleInterface *boxFace = QAccessible::queryAccessibleInterface(&box);
    EXPECT_EQ(boxFace->text(QAccessible::Value), "Large");
    EXPECT_EQ(boxFace->text(QAccessible::Name), "sizeBox");
    // A combo box reports its value as text; having no numeric interface, it must answer null
    // here, and callers have to check for that.
    EXPECT_EQ(boxFace->valueInterface(), nullptr);
}

TEST_F(AccessibilityTest, ActionsRefusedByTheInputGateDoNothing)
{
    VRXButton button(host());
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
    // Returning true refuses input for that widget. The blocker is set for the whole gate and not
    // for this button alone, and it refers to a local variable, so it must be cleared before the
    // test ends.
    VRXInputGate::setBlocker([&](const QWidget *w) { return w == &button; });
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&button);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 0);
    VRXInputGate::setBlocker({});
    // The same call on the same interface now gets through, which shows that the refusal came from
    // the gate and not from the button.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
}

TEST_F(AccessibilityTest, KindsAndImagesForTheFormDispatch)
{
    // What the form code asks a component: its kind, and whether it can be given an image.
    struct KindCase {
        std::function<QWidget *(QWidget *)> make;
        VRXKind kind;
        bool takesImage;
    };
    // Only the first five rows take an image: three kinds of button, the custom slider and the
    // image view. The check box, the tab button and the description button don't, although they
    // are pressed like buttons.
    const KindCase cases[] = {
        {plain<VRXButton>(), VRXKind::Button, true},
        {plain<VRXTrimBotton>(), VRXKind::TrimBotton, true},
        {plain<VRXTextButton>(), VRXKind::TextButton, true},
        {plain<VRXCustomSlider>(), VRXKind::CustomSlider, true},
        {plain<VRXImageView>(), VRXKind::ImageView, true},
        {plain<VRXCheckBox>(), VRXKind::CheckBox, false},
        {plain<VRXTabButton>(), VRXKind::TabButton, false},
        {plain<VRXDescriptionButton>(), VRXKind::DescriptionButton, false},
        {plain<VRXRadioGroup>(), VRXKind::RadioGroup, false},
        {plain<VRXTextField>(), VRXKind::TextField, false},
        {plain<VRXVirtualComboBox>(), VRXKind::VirtualComboBox, false},
        {plain<VRXCombobox>(), VRXKind::Combobox, false},
        {plain<VRXScrollView>(), VRXKind::ScrollView, false},
        {plain<VRXCustomProgress>(), VRXKind::CustomProgress, false},
        {plain<VRXImageStepper>(), VRXKind::ImageStepper, false},
        {plain<VRXBox>(), VRXKind::Box, false},
        {plain<VRXView>(), VRXKind::View, false},
        {plain<VRXStepper>(), VRXKind::Stepper, false},
        {plain<VRXSlider>(), VRXKind::Slider, false},
        {plain<VRXPlaySlider>(), VRXKind::PlaySlider, false},
        {plain<VRXProgressBar>(), VRXKind::ProgressBar, false},
        {plain<VRXTextView>(), VRXKind::TextView, false},
        {plain<VRXTableView>(), VRXKind::TableView, false},
    };
    for (const KindCase &c : cases) {
        QWidget *w = c.make(host());
        const VRXComponent *component = vrxComponent(w);
        ASSERT_NE(component, nullptr);
        // Placed after the null check because the trace text itself is read from the component.
        SCOPED_TRACE(vrxKindName(component->componentKind()));
        EXPECT_EQ(component->componentKind(), c.kind);
        EXPECT_EQ(component->takesImage(), c.takesImage);
    }
    // Trim and text buttons are not VRXButtons.
    VRXTrimBotton trim(host());
    VRXTextButton text(host());
    // The cast to QWidget first makes this a question about the object at run time, as code
    // holding a plain widget pointer would ask it. Code that looks for VRXButton this way doesn't
    // meet these two kinds.
    EXPECT_EQ(dynamic_cast<VRXButton *>(static_cast<QWidget *>(&trim)), nullptr);
    EXPECT_EQ(dynamic_cast<VRXButton *>(static_cast<QWidget *>(&text)), nullptr);
    // A plain widget has no component, and the lookup answers null instead of failing.
    EXPECT_EQ(vrxComponent(static_cast<QObject *>(host())), nullptr);
}

TEST_F(AccessibilityTest, NamedMenuItemsCarryTheirNameAndPressTheirOnePath)
{
    QMenuBar bar(host());
    QMenu *menu = bar.addMenu("&File");
    menu->setObjectName("win.fileMenu");
    // The bar shows the menu through its action, so the action needs the name as well as the menu;
    // the item's description is expected to give it.
    menu->menuAction()->setObjectName("win.fileMenu");
    // A single ampersand marks the shortcut letter and a double one stands for the character
    // itself, so the accessible name becomes "About & More".
    auto *about = new VRXMenuItem("&About && More", menu);
    about->setName("win.aboutMenuItem");
    about->setShortcut(QKeySequence("Ctrl+B"));
    menu->addAction(about);
    auto *off = new VRXMenuItem("Off", menu);
    off->setName("win.offMenuItem");
    off->setEnabled(false);
    menu->addAction(off);
    // Added third and without a name, so it is found at index 2 below.
    QAction *plain = menu->addAction("Plain");
    bar.show();

    QAccessibleInterface *barItem = QAccessible::queryAccessibleInterface(&bar)->child(0);
    ASSERT_TRUE(barItem);
    EXPECT_EQ(barItem->text(QAccessible::Description), "win.fileMenu") << "a named menu's item";
    EXPECT_EQ(barItem->text(QAccessible::Name), "File");
    EXPECT_EQ(barItem->childCount(), 1) << "its menu";
    EXPECT_EQ(barItem->child(0)->object(), menu);

    QAccessibleInterface *item = QAccessible::queryAccessibleInterface(about);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    EXPECT_EQ(item->text(QAccessible::Name), "About & More");
    EXPECT_EQ(item->text(QAccessible::Description), "win.aboutMenuItem");
    // Only tested for being there, because the wording of a shortcut differs between platforms.
    EXPECT_FALSE(item->text(QAccessible::Accelerator).isEmpty());
    EXPECT_EQ(item->parent()->object(), menu);
    // The spy must exist before the press, or the signal would go uncounted. Exactly one signal is
    // expected: a press that also took another route would trigger the item twice.
    QSignalSpy triggered(about, &QAction::triggered);
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(triggered.size(), 1) << "the item's one path: QAction::trigger";

    QAccessibleInterface *disabled = QAccessible::queryAccessibleInterface(off);
    EXPECT_TRUE(disabled->state().disabled);
    QSignalSpy offTriggered(off, &QAction::triggered);
    // The press is still sent, and the disabled item has to ignore it.
    disabled->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(offTriggered.size(), 0);

    QAccessibleInterface *unnamed = QAccessible::queryAccessibleInterface(menu)->child(2);
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->object(), plain);
    EXPECT_EQ(unnamed->text(QAccessible::Name), "Plain") << "Qt's own item";
    // Without an object name there is nothing to describe, so the description stays empty and
    // isn't filled from the text.
    EXPECT_EQ(unnamed->text(QAccessible::Description), "");
}

}  // namespace
