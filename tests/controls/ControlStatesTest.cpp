// Every control's states and its one action path. The state buttons show
// the image of each state (checked by pixels with one colour per image);
// every control acts alike for a mouse click, a key and the accessibility
// action, and not at all while disabled.
#include "ControlsFixture.h"
#include "VRXCustomComponent.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>

#include <functional>

namespace {

// Puts a control in its hover state without moving the real pointer. sendEvent() delivers at once,
// so the new state can be checked as soon as this returns.
void enter(QWidget *w)
{
    QEnterEvent e(QPointF(w->width() / 2.0, w->height() / 2.0), w->mapToGlobal(QPointF(1, 1)),
                  w->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(w, &e);
}

// Undoes enter(). Without it a control would go on counting as hovered in the checks that follow.
void leave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// Does what assistive technology does to operate a control. The ASSERT macros need a function
// returning void, and a failure leaves this helper but not the test that called it, which goes on
// with its own checks.
void accessibleAction(QWidget *w, const QString &action)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->actionInterface(), nullptr);
    iface->actionInterface()->doAction(action);
}

// One kind of button with the colour expected at its centre in each state. An empty `select` means
// the case has no selected image to check, and `selected` is then not read.
struct StateCase {
    const char *name;
    std::function<VRXButtonBase *(QWidget *)> make;  // made and given its images
    QColor normal, hover, pressed;
    std::function<void(VRXButtonBase *)> select;  // marks it selected
    QColor selected;
};

using ControlStateTest = ControlsTest;

TEST_F(ControlStateTest, StateButtonsShowTheImageOfEachState)
{
    const StateCase cases[] = {
        {"VRXButton with four images",
         [](QWidget *p) {
             // With all four images set, no state needs another's image: pressed shows the
             // highlight image and selected the alternate one.
             auto *b = new VRXButton(p);
             b->setNormalImage(solid(kRed));
             b->setMoveImage(solid(kGreen));
             b->setHighlightImage(solid(kBlue));
             b->setAlternateImage(solid(kYellow));
             return b;
         },
         kRed, kGreen, kBlue,
         [](VRXButtonBase *b) {
             // QAbstractButton ignores setChecked() on a button that is not checkable, so this has
             // to come first.
             b->setCheckable(true);
             b->setChecked(true);
         },
         kYellow},
        {"VRXButton skinned as image button (no highlight image)",
         [](QWidget *p) {
             // Without a highlight image the pressed state falls back to the alternate one, so
             // yellow is expected where the case above had blue.
             auto *b = new VRXButton(p);
             b->setImage(solid(kRed));
             b->setNormalImage(solid(kRed));
             b->setMoveImage(solid(kGreen));
             b->setAlternateImage(solid(kYellow));
             return b;
         },
         kRed, kGreen, kYellow, nullptr, {}},
        {"VRXButton with its own image only",
         [](QWidget *p) {
             // An image given through setImage() alone has to serve the normal, hover and pressed
             // states alike.
             auto *b = new VRXButton(p);
             b->setImage(solid(kBlue));
             return b;
         },
         kBlue, kBlue, kBlue, nullptr, {}},
        {"VRXTrimBotton",
         [](QWidget *p) {
             // Here the alternate image is the one shown while pressed; no highlight image is
             // given.
             auto *b = new VRXTrimBotton(p);
             b->setNormalImage(solid(kRed));
             b->setMoveImage(solid(kGreen));
             b->setAlternateImage(solid(kBlue));
             return b;
         },
         kRed, kGreen, kBlue, nullptr, {}},
        {"VRXTextButton",
         [](QWidget *p) {
             // Takes the same four images as VRXButton but is selected through its own
             // setSelect(). As `select` receives the base type, the pointer is cast back to the
             // type made here.
             auto *b = new VRXTextButton(p);
             b->setNormalImage(solid(kRed));
             b->setMoveImage(solid(kGreen));
             b->setHighlightImage(solid(kBlue));
             b->setAlternateImage(solid(kYellow));
             return b;
         },
         kRed, kGreen, kBlue, [](VRXButtonBase *b) { static_cast<VRXTextButton *>(b)->setSelect(true); }, kYellow},
        {"VRXTabButton",
         [](QWidget *p) {
             // The down image serves both hover and pressed, hence green twice. The tab is
             // selected with setChecked() alone, so it has to be checkable from the start.
             auto *b = new VRXTabButton(p);
             b->setNormalImageName(solid(kRed));
             b->setNormalDownImageName(solid(kGreen));
             b->setSelectedImageName(solid(kYellow));
             return b;
         },
         kRed, kGreen, kGreen, [](VRXButtonBase *b) { b->setChecked(true); }, kYellow},
    };
    for (const StateCase &c : cases) {
        // Adds the name of the case to each failure message, since all cases share the same
        // checks.
        SCOPED_TRACE(c.name);
        VRXButtonBase *b = c.make(host());
        b->setGeometry(10, 10, 40, 24);
        b->show();
        EXPECT_EQ(b->visualState(), VRXButtonBase::State::Normal);
        EXPECT_EQ(centre(b), c.normal);
        enter(b);
        EXPECT_EQ(b->visualState(), VRXButtonBase::State::Hover);
        EXPECT_EQ(centre(b), c.hover);
        // Pressed while still hovered, so the check also shows that pressed goes before hover.
        QTest::mousePress(b, Qt::LeftButton);
        EXPECT_EQ(b->visualState(), VRXButtonBase::State::Pressed);
        EXPECT_EQ(centre(b), c.pressed);
        QTest::mouseRelease(b, Qt::LeftButton);
        // Takes the pointer off, so that the selected image is checked without hover in play.
        leave(b);
        if (c.select) {
            // The click above may have left a checkable button, such as the tab, checked. Clearing
            // it first means the selected state seen below comes from `select`.
            b->setChecked(false);
            c.select(b);
            EXPECT_EQ(b->visualState(), VRXButtonBase::State::Selected);
            EXPECT_EQ(centre(b), c.selected);
        }
        // The host is shared by all the cases, and each button takes the same place in it, so the
        // old one has to go before the next is made.
        delete b;
    }
}

TEST_F(ControlStateTest, ButtonWithoutImagesDrawsAPlainFacePerState)
{
    VRXButton button(host());
    button.setGeometry(10, 10, 60, 24);
    button.show();
    // The plain faces have no fixed colours to expect, so each state's colour is sampled and the
    // test asks just that the three differ from one another.
    const QColor normal = centre(&button);
    EXPECT_GT(normal.alpha(), 0) << "a button without images is still drawn";
    enter(&button);
    const QColor hover = centre(&button);
    QTest::mousePress(&button, Qt::LeftButton);
    const QColor pressed = centre(&button);
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_NE(hover, normal);
    EXPECT_NE(pressed, normal);
    EXPECT_NE(pressed, hover);
}

TEST_F(ControlStateTest, TitleWithoutColourIsInTheTextColour)
{
    VRXTextButton button("I", host());
    button.setGeometry(10, 10, 80, 60);
    // A black background keeps the title's pixels apart from everything else in the picture.
    button.setNormalImage(solid(Qt::black, {80, 60}));
    // The invalid QColor() stands for a title that names no colour. The large bold letter gives a
    // stroke wide enough to hold many pixels in the pure text colour; those on its smoothed edges
    // are blends and do not match.
    button.setAttributedTitle({"I", {QFont("DejaVu Sans", 36, QFont::Bold), QColor(), Qt::AlignCenter}});
    button.show();
    const QImage picture = button.grab().toImage();
    int inText = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            inText += picture.pixelColor(x, y) == vrxTextColor();
    EXPECT_GT(inText, 50) << "the stroke of the I";
    // Guards the count above: if the text colour were black, the background alone would satisfy
    // it.
    EXPECT_NE(vrxTextColor(), QColor(Qt::black));
}

TEST_F(ControlStateTest, DisabledButtonShowsItsNormalImageDimmed)
{
    VRXButton button(host());
    button.setNormalImage(solid(kRed));
    // Given so that a wrongly shown hover would turn the centre green once enter() is called.
    button.setMoveImage(solid(kGreen));
    button.setGeometry(10, 10, 40, 24);
    button.show();
    button.setEnabled(false);
    enter(&button);
    EXPECT_EQ(button.visualState(), VRXButtonBase::State::Disabled);
    const QColor dimmed = centre(&button);
    // Half opacity over black halves each channel, so a value of 200 would come out as 100. The
    // tolerance of 3 allows for rounding when the colours are blended.
    EXPECT_NEAR(dimmed.red(), kRed.red() / 2, 3) << "half opacity over the black host";
    EXPECT_NEAR(dimmed.green(), kRed.green() / 2, 3);
}

// One action path: a mouse click, a key and the accessibility action each
// act once; a disabled control ignores all three.
struct ActionCase {
    const char *name;
    // Makes the control in `parent`; `acted` counts its actions.
    std::function<QWidget *(QWidget *parent, int *acted)> make;
    // Kept for each case separately, because a click at the centre does not suit every control:
    // the stepper needs one in its upper half.
    std::function<void(QWidget *)> click;
    Qt::Key key;
    QString accessibilityAction;
};

void clickCentre(QWidget *w)
{
    // Without a position QTest clicks the middle of the widget.
    QTest::mouseClick(w, Qt::LeftButton);
}

TEST_F(ControlStateTest, EveryControlActsOnceForMouseKeyAndAccessibility)
{
    const QString press = QAccessibleActionInterface::pressAction();
    const QString increase = QAccessibleActionInterface::increaseAction();
    // Builds the case shared by all the plain buttons, whose action is the clicked signal. `make`
    // is captured by value because the stored function outlives this call.
    auto buttonCase = [](const char *name, std::function<VRXButtonBase *(QWidget *)> make) {
        return ActionCase{name,
                          [make](QWidget *p, int *acted) {
                              VRXButtonBase *b = make(p);
                              QObject::connect(b, &QAbstractButton::clicked, [acted] { ++*acted; });
                              return b;
                          },
                          clickCentre, Qt::Key_Space, QAccessibleActionInterface::pressAction()};
    };
    const ActionCase cases[] = {
        buttonCase("VRXButton", [](QWidget *p) { return new VRXButton(p); }),
        buttonCase("VRXTrimBotton", [](QWidget *p) { return new VRXTrimBotton(p); }),
        buttonCase("VRXTextButton", [](QWidget *p) { return new VRXTextButton("Go", p); }),
        buttonCase("VRXCheckBox", [](QWidget *p) { return new VRXCheckBox("Mute", p); }),
        buttonCase("VRXTabButton", [](QWidget *p) { return new VRXTabButton("Video", p); }),
        buttonCase("VRXDescriptionButton",
                   [](QWidget *p) { return new VRXDescriptionButton("Convert", "to MP4", p); }),
        {"VRXRadioGroup cell",
         [](QWidget *p, int *acted) {
             // Returns a cell and not the group, since the cell is what gets clicked and focused,
             // while the action is counted on the group. The loop below has to allow for a control
             // that is not a direct child of the host.
             auto *group = new VRXRadioGroup({"One", "Two"}, p);
             QObject::connect(group, &VRXRadioGroup::action, [acted](int) { ++*acted; });
             return group->cellAtIndex(1);
         },
         clickCentre, Qt::Key_Space, press},
        {"VRXImageStepper",
         [](QWidget *p, int *acted) {
             // The click goes to y = 2, well inside the upper half; the centre would lie on the
             // border between the two halves. The Up key and the increase action step the same
             // way.
             auto *stepper = new VRXImageStepper(p);
             QObject::connect(stepper, &VRXImageStepper::action, [acted] { ++*acted; });
             return stepper;
         },
         [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, 2)); }, Qt::Key_Up,
         increase},
        {"VRXCustomSlider",
         [](QWidget *p, int *acted) {
             // The slider reports through a callback instead of a signal. A maximum of 100 leaves
             // it room to move for each of the three inputs.
             auto *slider = new VRXCustomSlider(p);
             slider->setMaxValue(100);
             slider->setAction([acted](VRXCustomSlider *) { ++*acted; });
             return slider;
         },
         clickCentre, Qt::Key_Right, increase},
        {"VRXVirtualComboBox (opens its list)",
         // Each opening of the list counts (see countOpenings below).
         [](QWidget *p, int *) { return new VRXVirtualComboBox(p); },
         clickCentre, Qt::Key_Space, press},
    };
    for (const ActionCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Counts over the whole case and is not reset between inputs, so the expected values run
        // 1, 2, 3. The control holds a pointer to it, which stays valid because the control is
        // deleted at the end of the same pass.
        int acted = 0;
        QWidget *w = c.make(host(), &acted);
        // A direct child of the host gets its own geometry. For a radio cell it is the group that
        // is sized, with 60 pixels for its two cells.
        if (w->parentWidget() == host())
            w->setGeometry(20, 20, 120, 30);
        else
            w->parentWidget()->setGeometry(20, 20, 120, 60);
        w->window()->show();
        w->parentWidget()->show();
        w->show();
        // Null for every control but the combo box, which turns countOpenings() into a no-op for
        // the others.
        auto *box = qobject_cast<VRXVirtualComboBox *>(w);
        // The box has no action signal to connect, so a visible list is taken as its action. The
        // list is hidden again each time; left open, it would be counted a second time and the
        // next input would not meet a closed box.
        auto countOpenings = [&] {
            if (box && box->isPopUpVisible()) {
                ++acted;
                box->popUpList()->hide();
            }
        };
        c.click(w);
        countOpenings();
        EXPECT_EQ(acted, 1) << "mouse";
        w->setFocus();
        QTest::keyClick(w, c.key);
        countOpenings();
        EXPECT_EQ(acted, 2) << "key";
        accessibleAction(w, c.accessibilityAction);
        countOpenings();
        EXPECT_EQ(acted, 3) << "accessibility";
        w->setEnabled(false);
        c.click(w);
        accessibleAction(w, c.accessibilityAction);
        countOpenings();
        EXPECT_EQ(acted, 3) << "disabled";
        // Deletes whatever was placed directly in the host. For a radio cell that is the group,
        // which takes its cells with it.
        delete (w->parentWidget() == host() ? w : w->parentWidget());
    }
}

TEST_F(ControlStateTest, CheckBoxAndRadioGroupKeepTheirChoice)
{
    VRXCheckBox box("Mute", host());
    box.show();
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_TRUE(box.isChecked());
    // The click checked the box, so toggling through accessibility has to bring it back to
    // unchecked.
    accessibleAction(&box, QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(box.isChecked());

    VRXRadioGroup group({"Low", "Medium", "High"}, host());
    group.setGeometry(0, 100, 120, 90);
    group.show();
    // A new group starts with nothing chosen.
    EXPECT_EQ(group.selectedIndex(), -1);
    QSignalSpy chosen(&group, &VRXRadioGroup::action);
    QTest::mouseClick(group.cellAtIndex(2), Qt::LeftButton);
    EXPECT_EQ(group.selectedIndex(), 2);
    ASSERT_EQ(chosen.count(), 1);
    // The first argument of the first emission, which is the index of the clicked cell.
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);
    group.selectCellAtIndex(0);
    EXPECT_EQ(group.selectedIndex(), 0);
    EXPECT_EQ(chosen.count(), 1) << "choosing in code is not the user's action";
    // An index of -1 clears the choice, so a group can return to the state it started in.
    group.selectCellAtIndex(-1);
    EXPECT_EQ(group.selectedIndex(), -1);
    // The three cells have the indices 0 to 2; one past the end gives null instead of a cell.
    EXPECT_EQ(group.cellAtIndex(3), nullptr);

    // A cell chosen by a click looks as one chosen in code: no focus ring.
    VRXRadioGroup clicked({"Low", "Medium"}, host()), coded({"Low", "Medium"}, host());
    for (VRXRadioGroup *g : {&clicked, &coded}) {
        g->setGeometry(0, 200, 120, 60);
        g->show();
    }
    // A widget can hold the keyboard focus only in an active window. Without this the focus check
    // below could pass simply because no widget had focus.
    host()->activateWindow();
    QTest::mouseClick(clicked.cellAtIndex(1), Qt::LeftButton);
    coded.selectCellAtIndex(1);
    EXPECT_FALSE(clicked.cellAtIndex(1)->hasFocus());
    // The groups have equal titles and sizes, so any difference in the pictures would come from
    // the way the cell was chosen.
    EXPECT_EQ(clicked.grab().toImage(), coded.grab().toImage());
}

TEST_F(ControlStateTest, ACheckBoxTitleStaysBesideItsBoxWhateverTheSkinsAlignment)
{
    // Skinning gives every titled control a centred title; in a wide check
    // box the words must still begin right after the box.
    VRXCheckBox box("Open my choice", host());
    // Far wider than the title needs, so that a centred title would begin well to the right of the
    // expected column.
    box.setGeometry(0, 0, 360, 22);
    // The font is left out and the colour is white, which the brightness test below depends on.
    box.setAttributedTitle({"Open my choice", {std::nullopt, Qt::white, Qt::AlignCenter}});
    box.show();
    const QImage picture = box.grab().toImage();
    int firstTitleColumn = -1;
    // Starts past the mark so that its own bright pixels are not taken for the title, then goes
    // column by column to the first one with a pixel lighter than 128. If none is found the result
    // stays -1 and the first check fails.
    for (int x = VRXCheckBox::kMarkSize + 4; x < picture.width() && firstTitleColumn < 0; ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixelColor(x, y).lightness() > 128) {
                firstTitleColumn = x;
                break;
            }
    EXPECT_GE(firstTitleColumn, VRXCheckBox::titleLeft());
    // Four pixels of slack allow for the blank space a font leaves before its first letter.
    EXPECT_LE(firstTitleColumn, VRXCheckBox::titleLeft() + 4);
}

TEST_F(ControlStateTest, StepperHalvesShowTheirStatesAndStepTheValue)
{
    VRXImageStepper stepper(host());
    // Each half is 16 by 15: the upper one covers y from 0 to 14 and the lower one 15 to 29. The
    // probes at y = 4 and y = 25 lie inside their halves.
    stepper.setGeometry(10, 10, 16, 30);
    stepper.setUpButtonImageNormal(solid(kRed, {16, 15}), solid(kGreen, {16, 15}), solid(kBlue, {16, 15}));
    // The lower half gets just a normal image, to show what is drawn when the image of a state is
    // missing.
    stepper.setDownButtonImageNormal(solid(kYellow, {16, 15}), QImage(), QImage());
    stepper.resetImage();
    stepper.setMaxValue(3);
    stepper.show();
    const QPoint up(8, 4), down(8, 25);
    auto at = [&](QPoint p) { return stepper.grab().toImage().pixelColor(p); };
    EXPECT_EQ(at(up), kRed);
    EXPECT_EQ(at(down), kYellow);
    QTest::mouseMove(&stepper, up);
    EXPECT_EQ(stepper.stateOf(VRXImageStepper::Half::Up), VRXImageStepper::State::Hover);
    EXPECT_EQ(at(up), kGreen);
    QTest::mousePress(&stepper, Qt::LeftButton, {}, up);
    EXPECT_EQ(at(up), kBlue);
    // Read before the release, so the value has to step on the press itself.
    EXPECT_EQ(stepper.intValue(), 1);
    QTest::mouseRelease(&stepper, Qt::LeftButton, {}, up);
    QTest::mousePress(&stepper, Qt::LeftButton, {}, down);
    EXPECT_EQ(at(down), kYellow) << "a missing state image falls back to the normal one";
    QTest::mouseRelease(&stepper, Qt::LeftButton, {}, down);
    // The press on the lower half took the value from 1 back to 0.
    EXPECT_EQ(stepper.intValue(), 0);
    stepper.setDoubleValue(3);
    QTest::mouseClick(&stepper, Qt::LeftButton, {}, up);
    EXPECT_EQ(stepper.intValue(), 3) << "clamped at the maximum";
    stepper.setValueWraps(true);
    // The value is 3, the maximum, from the clamped click before. With wrapping on, one more step
    // goes to 0 instead of staying at 3.
    QTest::mouseClick(&stepper, Qt::LeftButton, {}, up);
    EXPECT_EQ(stepper.intValue(), 0) << "wraps to the minimum";
}

TEST_F(ControlStateTest, ProgressFillsItsShareAndNeverDividesByAnEmptyRange)
{
    VRXCustomProgress progress(host());
    progress.setGeometry(0, 0, 200, 10);
    progress.setImgProgressBg(solid(kBlue, {200, 10}));
    progress.setImgProgressFill(solid(kRed, {200, 10}));
    progress.setRange(0, 100);
    progress.setValue(25);
    progress.show();
    // 25 of 100 is a quarter of the 200 pixels, so the fill is 50 wide. The probe at x = 10 lies
    // inside it and the one at x = 150 beyond it.
    EXPECT_EQ(progress.fillRect(), QRect(0, 0, 50, 10));
    const QImage picture = progress.grab().toImage();
    EXPECT_EQ(picture.pixelColor(10, 5), kRed);
    EXPECT_EQ(picture.pixelColor(150, 5), kBlue);
    // The range has no extent, so the share of the fill cannot be computed by dividing by it. The
    // fill has to come out empty, and drawing has to work in this state too.
    progress.setRange(0, 0);
    EXPECT_TRUE(progress.fillRect().isEmpty());
    (void)progress.grab();
}

TEST_F(ControlStateTest, ScrollerStepsPagesAndDragsItsKnob)
{
    VRXScroller bar(Qt::Vertical, host());
    bar.setGeometry(0, 0, 12, 200);
    bar.setRange(0, 100);
    bar.setPageStep(20);
    bar.show();
    const QRect knob = bar.partRect(VRXScroller::Part::Knob);
    EXPECT_EQ(knob.top(), 0);
    EXPECT_TRUE(bar.partRect(VRXScroller::Part::DecreaseButton).isEmpty()) << "no buttons without their images";
    // The point is near the bottom of the track, below the knob, so the click moves by one page:
    // from 0 to 20.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(6, 190));
    EXPECT_EQ(bar.value(), 20);
    // The knob's rectangle is asked for again because the page step has moved it.
    QTest::mousePress(&bar, Qt::LeftButton, {}, bar.partRect(VRXScroller::Part::Knob).center());
    EXPECT_EQ(bar.pressedPart(), VRXScroller::Part::Knob);
    // Drags to y = 400, twice the length of the bar. The knob stays held outside the widget and
    // the value stops at the maximum.
    QTest::mouseMove(&bar, QPoint(6, 400));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(6, 400));
    EXPECT_EQ(bar.value(), 100);

    bar.setUpNorImage(solid(kRed, {12, 12}), solid(kBlue, {12, 12}));
    bar.setDownNorImage(solid(kGreen, {12, 12}), QImage());
    // Sets the knob of the horizontal skin on a vertical bar. It must be stored there and leave
    // the vertical skin, which is the one drawn, without a knob image.
    bar.setHrizionalKnob(solid(kBlue, {20, 12}), 3, 4);
    EXPECT_EQ(bar.skinOf(Qt::Vertical).upNormal.pixelColor(0, 0), kRed);
    EXPECT_TRUE(bar.skinOf(Qt::Vertical).knob.isNull());
    EXPECT_EQ(bar.skinOf(Qt::Horizontal).knob.pixelColor(0, 0), kBlue) << "kept for the other orientation";
    EXPECT_EQ(bar.skinOf(Qt::Horizontal).knobEnd, 4);
    // Once there are images the buttons take up room: the 12 by 12 image gives a square of that
    // size at the top.
    EXPECT_EQ(bar.partRect(VRXScroller::Part::DecreaseButton), QRect(0, 0, 12, 12));
    EXPECT_EQ(bar.grab().toImage().pixelColor(6, 6), kRed);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(6, 6));
    // The drag left the value at 100, so one click on the decrease button takes off a single step.
    EXPECT_EQ(bar.value(), 100 - bar.singleStep());
    bar.setRange(0, 0);
    EXPECT_TRUE(bar.partRect(VRXScroller::Part::Knob).isEmpty()) << "nothing to scroll: no knob";
    (void)bar.grab();
}

TEST_F(ControlStateTest, TextFieldDrawsItsCellAndTakesTheCellsColour)
{
    VRXTextField field(host());
    field.setGeometry(0, 0, 120, 24);
    field.show();
    ASSERT_NE(field.cell(), nullptr);
    // The image is half as wide as the field, so it has to be stretched. The rounds of 4 set below
    // leave x = 60, where the picture is probed, in the middle part.
    field.cell()->setBackgroundImage(solid(kBlue, {60, 24}));
    field.cell()->setBackgroundLeftRound(4);
    field.cell()->setBackgroundRightRound(4);
    field.cell()->setTitleColor(kYellow);
    EXPECT_NE(field.grab().toImage().pixelColor(60, 2), kBlue) << "the skin's values wait for their switch";
    // One switch puts all of the cell's values into effect, the background image as well as the
    // title colour.
    field.cell()->setIsUseInstanceValue(true);
    EXPECT_EQ(field.grab().toImage().pixelColor(60, 2), kBlue);
    EXPECT_EQ(field.textColor(), kYellow);
    QSignalSpy returned(&field, &QLineEdit::returnPressed);
    field.setFocus();
    QTest::keyClicks(&field, "abc");
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.text(), "abc");
    EXPECT_EQ(returned.count(), 1);

    // Made with false, the field has no cell, so code that uses cell() must allow for null. Its
    // text colour is then set on the field itself.
    VRXTextField plain(host(), false);
    EXPECT_EQ(plain.cell(), nullptr);
    plain.setTextColor(kGreen);
    EXPECT_EQ(plain.textColor(), kGreen);
}

TEST_F(ControlStateTest, ImageViewShowsItsImageWithRoundedCorners)
{
    VRXImageView view(host());
    view.setGeometry(0, 0, 40, 40);
    view.show();
    // The black is the host showing through, so a view without an image must paint nothing of its
    // own.
    EXPECT_EQ(centre(&view), QColor(Qt::black)) << "nothing without an image";
    view.setImage(solid(kGreen, {40, 40}));
    // The corner's arc has its centre at (10, 10). Pixel (0, 0) is more than 13 away from it,
    // beyond the radius of 10, so it is cut off and the host shows there.
    view.setImageRadius(10);
    const QImage picture = view.grab().toImage();
    EXPECT_EQ(picture.pixelColor(20, 20), kGreen);
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::black)) << "corner cut by the radius";
}

}  // namespace
