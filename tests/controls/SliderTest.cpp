// The custom slider: its value along the track, its separate mouse
// actions, its target, the skin's draw rectangles given in its parent's
// coordinates, the ring form, and ranges whose maximum is not above the
// minimum (drawn and handled without dividing).
#include "ControlsFixture.h"
#include "VRXCustomComponent.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>
#include <limits>

namespace {

using SliderTest = ControlsTest;

struct EmptyRange {
    double min, max, value;
};

TEST_F(SliderTest, RangeWithMaximumNotAboveMinimumDrawsWithoutDividing)
{
    // In each row the maximum is at or below the minimum. Dividing by the range would give no
    // number for {0, 0, 0}, and for {5, 1, 3} a believable but wrong (3 - 5) / (1 - 5) = 0.5.
    const EmptyRange cases[] = {
        {0, 0, 0},  // the playback controller's reset
        {5, 1, 3},
        {2, 2, 7},
        {0, 0, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const EmptyRange &c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " " << c.max << " " << c.value);
        VRXCustomSlider slider(host());
        slider.setGeometry(10, 10, 200, 20);
        slider.show();
        int downs = 0;
        slider.setMouseDownAction([&](VRXCustomSlider *) { ++downs; });
        slider.setMinValue(c.min);
        slider.setMaxValue(c.max);
        slider.setDoubleValue(c.value);
        // The minimum wins whatever was asked for: 5 for {5, 1, 3}. In the last row this also
        // shows that the NaN was not stored, since NaN compares unequal to everything.
        EXPECT_EQ(slider.doubleValue(), c.min);
        EXPECT_EQ(slider.fraction(), 0.0);
        EXPECT_EQ(slider.knobRect().left(), slider.trackRect().left());
        // The fill ends at the knob's centre, so with the knob at the track's start it is at most
        // half a knob wide; 0.001 allows for rounding.
        EXPECT_LE(slider.fillRect().width(), slider.knobRect().width() / 2 + 0.001);
        const QImage picture = slider.grab().toImage();
        EXPECT_FALSE(picture.isNull());
        // Three quarters along the width, where a usual range would give a value well above the
        // minimum.
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(150, 10));
        EXPECT_EQ(slider.doubleValue(), c.min);
        EXPECT_EQ(downs, 1) << "the press is still reported";
        slider.setFocus();
        QTest::keyClick(&slider, Qt::Key_Right);
        EXPECT_EQ(slider.doubleValue(), c.min);
        // The ring form as well.
        slider.setOutRadius(8);
        slider.setInRadius(4);
        // Equal angles make the ring's sweep zero, a second length that must not be divided by,
        // besides the empty range.
        slider.setLeftAngle(90);
        slider.setRightAngle(90);
        (void)slider.grab();
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(20, 5));
        EXPECT_EQ(slider.doubleValue(), c.min);
    }
}

TEST_F(SliderTest, ZeroSizesGiveFiniteGeometry)
{
    // Each of the last two sizes is narrower than the default knob, as is the first: at width 0
    // the knob's travel of width less 14 would be negative. Height is taken to zero separately.
    const QSize sizes[] = {{0, 0}, {200, 0}, {0, 20}, {1, 1}};
    for (const QSize &size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        VRXCustomSlider slider(host());
        slider.resize(size);
        slider.setMaxValue(100);
        slider.setDoubleValue(30);
        for (const QRectF &r : {slider.trackRect(), slider.knobRect(), slider.fillRect()}) {
            EXPECT_TRUE(std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
                        std::isfinite(r.height()));
            EXPECT_GE(r.width(), 0);
        }
        // The event is sent straight to the slider, which is not shown here and may have no area
        // that a simulated click could hit.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&slider, &press);
        EXPECT_TRUE(std::isfinite(slider.doubleValue()));
        VRXCustomProgress progress(host());
        progress.resize(size);
        progress.setValue(50);
        EXPECT_GE(progress.fillRect().width(), 0);
        VRXScroller bar(Qt::Horizontal, host());
        bar.resize(size);
        bar.setRange(0, 10);
        EXPECT_GE(bar.partRect(VRXScroller::Part::Knob).width(), 0);
        VRXRadioGroup group({"a", "b", "c"}, host());
        // Shown before the resize because Qt holds back a hidden widget's resize event until it is
        // shown, and the cells are measured straight afterwards.
        group.show();
        group.resize(size);
        // The last cell takes what whole-number division leaves over: at height 20 it starts at 2
        // * 20 / 3 = 13 and is 7 high, so the three cells fill the group exactly.
        EXPECT_EQ(group.cellAtIndex(2)->height(), size.height() - 2 * size.height() / 3);
    }
}

TEST_F(SliderTest, PressSetsTheValueUnderThePointer)
{
    VRXCustomSlider slider(host());
    // 214 is a travel of 200 pixels plus one knob of 14, so each unit of the value is two pixels:
    // x = 107 gives (107 - 7) / 200 * 100 = 50.
    slider.setGeometry(0, 0, 214, 20);
    slider.setMaxValue(100);
    slider.show();
    // Default knob 14 wide: its centre travels from 7 to 207.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(107, 10));
    EXPECT_NEAR(slider.doubleValue(), 50, 0.01);
    EXPECT_NEAR(slider.knobRect().center().x(), 107, 0.01);
    // Points outside the slider are held to the nearer end, as happens when a drag leaves the
    // widget.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(-40, 10));
    EXPECT_EQ(slider.doubleValue(), 0);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(400, 10));
    EXPECT_EQ(slider.doubleValue(), 100);
    // Narrowing the range must itself pull the stored value from 100 to 40; no value is set in
    // between.
    slider.setMaxValue(40);
    EXPECT_EQ(slider.doubleValue(), 40) << "a smaller range keeps the value inside";
}

TEST_F(SliderTest, MouseActionsComeSeparatelyAndInOrder)
{
    VRXCustomSlider slider(host());
    slider.setGeometry(0, 0, 214, 20);
    slider.setMaxValue(100);
    slider.show();
    QStringList events;
    QObject target;
    slider.setTarget(&target);
    slider.setMouseDownAction([&](VRXCustomSlider *s) { events << QString("down %1").arg(s->intValue()); });
    slider.setMouseDraggedAction([&](VRXCustomSlider *s) { events << QString("drag %1").arg(s->intValue()); });
    slider.setMouseUpAction([&](VRXCustomSlider *s) { events << QString("up %1").arg(s->intValue()); });
    slider.setAction([&](VRXCustomSlider *) { events << "action"; });
    // When not continuous, the general action waits for the release and comes once, after the
    // mouse-up action. The drag steps report through their own action alone.
    slider.setContinuous(false);
    // With a travel of 200 pixels starting at x = 7, the points 7, 57 and 107 stand for 0, 25 and
    // 50.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(7, 10));
    QTest::mouseMove(&slider, QPoint(57, 10));
    QTest::mouseMove(&slider, QPoint(107, 10));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(107, 10));
    EXPECT_EQ(events, QStringList({"down 0", "drag 25", "drag 50", "up 50", "action"}));

    events.clear();
    slider.setContinuous(true);
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(7, 10));
    QTest::mouseMove(&slider, QPoint(57, 10));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(57, 10));
    // When continuous, the general action follows each drag step too, and still comes after the
    // release although the value has not changed since. The press moves the value from 50 back to
    // 0 but sends just the mouse-down action.
    EXPECT_EQ(events, QStringList({"down 0", "drag 25", "action", "up 25", "action"}));
}

TEST_F(SliderTest, ActionsStopWhenTheTargetIsGone)
{
    VRXCustomSlider slider(host());
    slider.setGeometry(0, 0, 100, 20);
    slider.show();
    int sent = 0;
    auto *target = new QObject;
    slider.setTarget(target);
    slider.setMouseDownAction([&](VRXCustomSlider *) { ++sent; });
    slider.setMouseUpAction([&](VRXCustomSlider *) { ++sent; });
    // With no point given the click lands at the slider's centre; its press and release send one
    // action each.
    QTest::mouseClick(&slider, Qt::LeftButton);
    EXPECT_EQ(sent, 2);
    delete target;
    QTest::mouseClick(&slider, Qt::LeftButton);
    EXPECT_EQ(sent, 2);
    // A destroyed target and no target are different states: the first silences the slider, the
    // second lets it send, so the count goes from 2 to 4. The slider has to remember that it once
    // had a target.
    slider.setTarget(nullptr);
    QTest::mouseClick(&slider, Qt::LeftButton);
    EXPECT_EQ(sent, 4) << "without a target the actions are sent";
}

TEST_F(SliderTest, DrawRectanglesAreInTheParentsCoordinates)
{
    VRXBox box(host());
    box.setGeometry(20, 30, 320, 60);
    VRXCustomSlider slider(&box);
    slider.setGeometry(80, 5, 200, 20);
    box.show();
    slider.setMaxValue(100);
    slider.setDoubleValue(50);
    // As the skin gives them: window rectangles less the box's origin.
    slider.setSliderButtonDrawRect(QRect(100, 10, 10, 10));
    // The slider subtracts its own position (80, 5): the track (80, 12) becomes (0, 7) in its
    // coordinates. The box's place in the window plays no part.
    slider.setSliderBackgroundImageDrawRect(QRect(80, 12, 200, 6));
    slider.setImgSliderBt(solid(kBlue, {10, 10}));
    slider.setImgSliderBg(solid(kRed, {200, 6}));
    slider.setImgSliderFill(solid(kGreen, {200, 6}));
    EXPECT_EQ(slider.sliderButtonDrawRect(), QRect(100, 10, 10, 10));
    EXPECT_EQ(slider.trackRect(), QRectF(0, 7, 200, 6));
    // Size and height come from the given rectangle, 10 - 5 = 5 from the top, but x follows the
    // value: half of the travel 200 - 10 is 95. The getter still returns the rectangle as it was
    // given.
    EXPECT_EQ(slider.knobRect(), QRectF(95, 5, 10, 10));
    EXPECT_EQ(slider.fillRect(), QRectF(0, 7, 100, 6));
    const QImage picture = slider.grab().toImage();
    // The three pixels lie on one row of the track: 50 is inside the fill, which ends at 100, 150
    // is past it, and 100 is inside the knob, which covers 95 to 105 and is drawn on top.
    EXPECT_EQ(picture.pixelColor(50, 9), kGreen);
    EXPECT_EQ(picture.pixelColor(150, 9), kRed);
    EXPECT_EQ(picture.pixelColor(100, 9), kBlue);
    EXPECT_EQ(picture.pixelColor(100, 2), QColor(Qt::black)) << "above the knob: the host's background";
}

TEST_F(SliderTest, RingRunsFromTheLeftToTheRightAngle)
{
    VRXCustomSlider slider(host());
    slider.setGeometry(50, 50, 60, 60);
    slider.show();
    slider.setMaxValue(100);
    // Angles are degrees counter-clockwise from the right. The ring runs from lower left at 225
    // over the top to lower right at -45, a sweep of 270 with a gap of 90 at the bottom.
    slider.setLeftAngle(225);
    slider.setRightAngle(-45);
    slider.setInRadius(20);
    slider.setOutRadius(28);
    slider.setCirclePoint(QPointF(80, 80));  // the centre, in the parent's coordinates
    ASSERT_TRUE(slider.isCircular());
    slider.setDoubleValue(50);
    EXPECT_NEAR(slider.knobRect().center().x(), 30, 0.01);
    // Half the sweep is 225 - 135 = 90 degrees, and the knob's centre runs midway between the
    // radii, (20 + 28) / 2 = 24 from the ring's centre at 30. Up is a smaller y.
    EXPECT_NEAR(slider.knobRect().center().y(), 30 - 24, 0.01) << "half way is straight up";
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(30 + 17, 30 - 17));
    // The click is 17 right and 17 up of the centre, which is 45 degrees, so 180 of the 270
    // degrees are passed and the value is about 66.7.
    EXPECT_NEAR(slider.doubleValue(), 100 * (225.0 - 45.0) / 270.0, 0.5);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(30, 58));
    // Straight down is the middle of the gap, equally far from both ends, so either is accepted; a
    // value between them is not.
    EXPECT_TRUE(slider.doubleValue() == 0 || slider.doubleValue() == 100) << "below the gap: an end";
    (void)slider.grab();
}

TEST_F(SliderTest, KnobShowsHoverAndPress)
{
    VRXCustomSlider slider(host());
    slider.setGeometry(0, 0, 114, 20);
    slider.setMaxValue(100);
    slider.show();
    EXPECT_EQ(slider.visualState(), VRXCustomSlider::State::Normal);
    // At value 0 the knob's centre is at x = 7. The later press at that same point leaves the
    // value at 0, so all three samples are taken from the knob and differ by its state alone.
    const QColor normal = slider.grab().toImage().pixelColor(7, 10);
    QTest::mouseMove(&slider, QPoint(7, 10));
    EXPECT_EQ(slider.visualState(), VRXCustomSlider::State::Hover);
    const QColor hover = slider.grab().toImage().pixelColor(7, 10);
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(7, 10));
    EXPECT_EQ(slider.visualState(), VRXCustomSlider::State::Pressed);
    // Taken before the release, which ends the pressed state.
    const QColor pressed = slider.grab().toImage().pixelColor(7, 10);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(7, 10));
    EXPECT_NE(normal, hover);
    EXPECT_NE(hover, pressed);
}

TEST_F(SliderTest, KeysStepByTheIncrement)
{
    VRXCustomSlider slider(host());
    slider.setMaxValue(200);
    slider.setFocus();
    QTest::keyClick(&slider, Qt::Key_Right);
    // With no increment set, one key press moves the value by 2 in a range of 200, a hundredth of
    // it.
    EXPECT_EQ(slider.doubleValue(), 2);
    slider.setIncrement(10);
    QTest::keyClick(&slider, Qt::Key_PageUp);
    // A page is ten increments: 2 + 10 * 10 = 102. The step starts from the current value and does
    // not snap to multiples of the increment.
    EXPECT_EQ(slider.doubleValue(), 102);
    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_EQ(slider.doubleValue(), 200);
    QTest::keyClick(&slider, Qt::Key_Home);
    EXPECT_EQ(slider.doubleValue(), 0);
}

}  // namespace
