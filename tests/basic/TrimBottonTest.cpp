// The trim handles on the play slider: bounds and order, the texts and
// steppers they keep, which moves post their notification, reSet, and the
// slider's setState.
#include "NotificationCenter.h"
#include "TestApplication.h"
#include "VRXCustomComponent.h"

#include <QAccessibleActionInterface>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test gets a 400 by 120 host with a slider from 0 to 100 and two handles bound to that
// slider and to each other. Moves made through setIntValue, keys, accessible actions or the mouse
// change the fields shared here, and notifications about them collect in posted until drain()
// takes them. A test that expects silence therefore checks that drain() comes back empty.
class TrimBotton : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(400, 120);
        slider = new VRXPlaySlider(&host);
        slider->setGeometry(20, 10, 360, 20);
        slider->setRange(0, 100);
        start = new VRXTrimBotton(&host);
        end = new VRXTrimBotton(&host);
        start->resize(10, 14);
        end->resize(10, 14);
        for (VRXTrimBotton *b : {start, end})
            b->setObjectName(b == start ? "start" : "end");
        // Each handle is given the other as its partner, which is how a move knows where to stop.
        // Both write the same length field, while text and stepper belong to one handle each.
        end->initWithSlider(slider, VRXTrimBotton::EndHandle, start, &length, &endText, &endStepper);
        start->initWithSlider(slider, VRXTrimBotton::StartHandle, end, &length, &startText, &startStepper);
        // The formatter is static, so it serves both handles; 3661 would give "01:01:01".
        VRXTrimBotton::setTimeFormatter([](int s) { return QString::asprintf("%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60); });
        start->setIntValue(0);  // texts in the format above
        end->setIntValue(100);
        auto &center = notifications::NotificationCenter::defaultCenter();
        // One observer entry per name, both registered under &host so that a single removeObserver
        // call can take them back.
        for (const QString &name : {kStartTimeChange, kEndTimeChange})
            center.addObserver(&host, name, [this](const notifications::Notification &n) {
                posted << QString("%1=%2").arg(n.name()).arg(n.object().toInt());
            });
    }
    void TearDown() override
    {
        // The center and the formatter outlive the test. Left registered, the lambda would append
        // to the posted list of a destroyed fixture.
        notifications::NotificationCenter::defaultCenter().removeObserver(&host);
        VRXTrimBotton::setTimeFormatter({});
    }
    QStringList drain()
    {
        // Events run first so that a notification still waiting in the event loop is counted too;
        // the exchange leaves posted empty, so the next call reports just what came later.
        QCoreApplication::processEvents();
        return std::exchange(posted, {});
    }

    // Declared before the widgets because a QWidget needs a living QApplication: it is built first
    // and destroyed last.
    TestApplication<QApplication> app_;
    QWidget host;
    VRXPlaySlider *slider = nullptr;
    VRXTrimBotton *start = nullptr, *end = nullptr;
    QLineEdit length, startText, endText;
    QSpinBox startStepper, endStepper;
    QStringList posted;
};

TEST_F(TrimBotton, InitialisingPutsTheHandlesAtBothEndsAndTheSteppersOnTheScale)
{
    EXPECT_EQ(start->intValue(), 0);
    EXPECT_EQ(end->intValue(), 100);
    EXPECT_EQ(start->trimFlags(), VRXTrimBotton::StartHandle);
    for (QSpinBox *s : {&startStepper, &endStepper}) {
        EXPECT_EQ(s->minimum(), 0);
        EXPECT_EQ(s->maximum(), 100);
        EXPECT_EQ(s->singleStep(), 1);
    }
    EXPECT_EQ(endStepper.value(), 100);
    // 100 - 0 = 100 seconds, that is one minute and forty.
    EXPECT_EQ(length.text(), "00:01:40");
    // The start handle stands left of its point, the end handle right of it.
    EXPECT_LE(start->geometry().right(), end->geometry().left());
    EXPECT_GT(start->y(), slider->geometry().bottom());
    EXPECT_TRUE(drain().isEmpty());
}

TEST_F(TrimBotton, SetIntValueKeepsTheHandlesApartAndOnTheScaleAndPostsNothing)
{
    struct Case {
        const char *name;
        bool onStart;
        int value, expectStart, expectEnd;
    } const cases[] = {
        {"start inside", true, 30, 30, 100},
        {"end inside", false, 70, 30, 70},
        {"start past the end", true, 90, 70, 70},
        {"end before the start", false, 10, 70, 70},
        {"end past the scale", false, 500, 70, 100},
        {"start below 0", true, -5, 0, 100},
    };
    // The cases build on one another, so their order matters: 0/100 becomes 30/100, then 30/70; 90
    // is cut to 70 by the end handle, 10 is raised to 70 by the start handle, 500 is cut to the
    // maximum of 100, and -5 is raised to 0.
    for (const Case &c : cases) {
        (c.onStart ? start : end)->setIntValue(c.value);
        EXPECT_EQ(start->intValue(), c.expectStart) << c.name;
        EXPECT_EQ(end->intValue(), c.expectEnd) << c.name;
        EXPECT_EQ(startStepper.value(), c.expectStart) << c.name;
        EXPECT_EQ(endStepper.value(), c.expectEnd) << c.name;
        // This holds at 70/70 too: with equal values the handles stand side by side and do not
        // overlap.
        EXPECT_LE(start->geometry().right(), end->geometry().left()) << c.name;
    }
    EXPECT_TRUE(drain().isEmpty());
}

TEST_F(TrimBotton, AMoveUpdatesItsTimeTextStepperAndTheTrimmedLength)
{
    start->setIntValue(65);
    EXPECT_EQ(startText.text(), "00:01:05");
    EXPECT_EQ(startStepper.value(), 65);
    // 100 - 65 = 35 seconds; moving the end to 80 below leaves 80 - 65 = 15.
    EXPECT_EQ(length.text(), "00:00:35");
    end->setIntValue(80);
    EXPECT_EQ(endText.text(), "00:01:20");
    EXPECT_EQ(length.text(), "00:00:15");
    const int x = start->x();
    start->setIntValue(10);
    EXPECT_LT(start->x(), x);
}

TEST_F(TrimBotton, AUsersMovePostsItsNotificationWithTheNewTime)
{
    start->setFocus();
    QTest::keyClick(start, Qt::Key_Right);
    QTest::keyClick(end, Qt::Key_Left);
    EXPECT_EQ(drain(), QStringList({"StartTimeChange=1", "EndTimeChange=99"}));
    // A move that changes nothing posts nothing.
    QTest::keyClick(end, Qt::Key_Right);
    QTest::keyClick(start, Qt::Key_Left);
    // The Left before this one took the start from 1 to 0. This one finds it at the bottom of the
    // scale, so the list below holds a single StartTimeChange.
    QTest::keyClick(start, Qt::Key_Left);
    EXPECT_EQ(drain(), QStringList({"EndTimeChange=100", "StartTimeChange=0"}));
    // Assistive technology's Increase and Decrease are moves of the user.
    start->doAccessibleAction(QAccessibleActionInterface::increaseAction());
    end->doAccessibleAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(drain(), QStringList({"StartTimeChange=1", "EndTimeChange=99"}));
}

TEST_F(TrimBotton, DraggingFollowsTheScaleAndStopsAtTheOtherHandle)
{
    host.show();
    end->setIntValue(50);
    drain();
    // Drag the start handle by its point to the slider's right end.
    const QPoint grip(start->width() - 1, start->height() / 2);
    // The grip is at the right edge because the start handle stands left of its point.
    QTest::mousePress(start, Qt::LeftButton, {}, grip);
    // Built by hand so that the move carries the left button as held. On a 360 pixel slider 300
    // pixels are roughly 83 of 100, well beyond the end handle at 50.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(300, 0)), start->mapToGlobal(QPointF(grip + QPoint(300, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(start, &move);
    QTest::mouseRelease(start, Qt::LeftButton, {}, grip + QPoint(300, 0));
    EXPECT_EQ(start->intValue(), 50);
    const QStringList moves = drain();
    ASSERT_FALSE(moves.isEmpty());
    // How many steps the drag reports is left open; the last one has to carry the value where it
    // stopped.
    EXPECT_EQ(moves.last(), "StartTimeChange=50");
}

TEST_F(TrimBotton, ResetPutsTheStartAt0AndTheEndAtTheSlidersMaximum)
{
    start->setIntValue(20);
    end->setIntValue(40);
    // The scale shrinks after binding, so reSet has to read the slider's current maximum: the end
    // goes to 60, neither back to 100 nor left at 40.
    slider->setMaximum(60);
    start->reSet();
    end->reSet();
    EXPECT_EQ(start->intValue(), 0);
    EXPECT_EQ(end->intValue(), 60);
    EXPECT_EQ(endText.text(), "00:01:00");
    EXPECT_TRUE(drain().isEmpty());
}

TEST_F(TrimBotton, TheSlidersStateOneChangesNothingVisible)
{
    host.show();
    // A value other than the minimum, so that a state change that moved the slider back would show
    // in the picture and in value().
    slider->setValue(30);
    const QImage before = host.grab().toImage();
    slider->setState(1);
    EXPECT_EQ(host.grab().toImage(), before);
    EXPECT_EQ(slider->value(), 30);
}

TEST_F(TrimBotton, AnUnboundHandleIsStillAPlainButton)
{
    VRXTrimBotton plain(&host);
    int clicks = 0;
    QObject::connect(&plain, &QAbstractButton::clicked, [&] { ++clicks; });
    // Without initWithSlider there is no scale to place 5 on, so the value stays 0, while pressing
    // still emits clicked.
    plain.setIntValue(5);
    EXPECT_EQ(plain.intValue(), 0);
    plain.doAccessibleAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
