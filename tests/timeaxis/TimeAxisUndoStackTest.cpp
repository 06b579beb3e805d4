// The timeline's undo commands without a window: registrations pushed
// without running, undo and redo made of the registrations the other one
// makes, obsolete steps, several registrations in one step, clearing while a
// step runs, and a registrar that goes before its stack.
#include "TestApplication.h"
#include "TimeAxisUndoStack.h"
#include "VRXtimeAxisDataInfo.h"

#include <QCoreApplication>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A document of one number. Each registration carries the number to go back
// to (in its record's currStartTime); running it sets the number and
// registers the number it replaced, as the rows' operations do. A
// registration carrying a negative number has nothing to restore.
struct Document {
    Document()
        : registrar(&stack, [this](const TimeAxisUndoRegistration &r) { run(r); })
    {
    }

    void set(float to)
    {
        const float from = value;
        value = to;
        registerValue(from);
    }
    void registerValue(float v, TimeAxisUndoOperation op = TimeAxisUndoOperation::undoTimeImageView)
    {
        auto record = std::make_shared<VRXtimeAxisDataInfo>();
        record->currStartTime = v;
        registrar.registerUndo(nullptr, op, {nullptr, nullptr, record});
    }
    void run(const TimeAxisUndoRegistration &r)
    {
        ++runs;
        const float to = r.object.record->currStartTime;
        order.push_back(to);
        if (onRun)
            onRun(r);
        if (to < 0)
            return;
        const float from = value;
        value = to;
        registerValue(from);
    }

    TestApplication<QCoreApplication> app;
    QUndoStack stack;
    TimeAxisUndoStack registrar;
    float value = 0;
    int runs = 0;
    std::vector<float> order;
    std::function<void(const TimeAxisUndoRegistration &)> onRun;
};

}  // namespace

TEST(TimeAxisUndoStack, PushingRunsNothingUndoAndRedoSwapTheirRegistrations)
{
    Document doc;
    doc.set(1);
    doc.set(2);
    EXPECT_EQ(doc.runs, 0);
    EXPECT_EQ(doc.stack.count(), 2);
    EXPECT_EQ(doc.registrar.undoStack(), &doc.stack);
    // state, do, undo, redo
    doc.stack.undo();
    EXPECT_FLOAT_EQ(doc.value, 1);
    doc.stack.undo();
    EXPECT_FLOAT_EQ(doc.value, 0);
    EXPECT_FALSE(doc.stack.canUndo());
    doc.stack.redo();
    EXPECT_FLOAT_EQ(doc.value, 1);
    doc.stack.redo();
    EXPECT_FLOAT_EQ(doc.value, 2);
    EXPECT_EQ(doc.stack.count(), 2);
    // Round and round: the steps stay.
    for (int i = 0; i < 3; ++i) {
        doc.stack.undo();
        doc.stack.redo();
    }
    EXPECT_FLOAT_EQ(doc.value, 2);
    EXPECT_EQ(doc.stack.count(), 2);
    EXPECT_FALSE(doc.registrar.isRunning());
}

TEST(TimeAxisUndoStack, AStepWithNothingToRestoreGoes)
{
    Document doc;
    doc.set(1);
    doc.registerValue(-1);  // an edit whose undo finds nothing to do
    ASSERT_EQ(doc.stack.count(), 2);
    doc.stack.undo();
    EXPECT_EQ(doc.stack.count(), 1);
    EXPECT_FALSE(doc.stack.canRedo());
    EXPECT_FLOAT_EQ(doc.value, 1);
    doc.stack.undo();
    EXPECT_FLOAT_EQ(doc.value, 0);
    EXPECT_TRUE(doc.stack.canRedo());
}

TEST(TimeAxisUndoStack, RegistrationsOfOneRunMakeOneStepRunLastFirst)
{
    Document doc;
    doc.set(5);
    // The undo registers two steps back: 7, then 9.
    doc.onRun = [&](const TimeAxisUndoRegistration &r) {
        if (r.object.record->currStartTime == 0) {
            doc.onRun = nullptr;
            doc.registerValue(-7);
            doc.registerValue(-9);
        }
    };
    doc.stack.undo();
    EXPECT_FLOAT_EQ(doc.value, 0);
    EXPECT_EQ(doc.stack.count(), 1);
    doc.order.clear();
    doc.stack.redo();
    // 5 (registered by the run itself, last) first, then -9, then -7.
    EXPECT_EQ(doc.order, std::vector<float>({5, -9, -7}));
    EXPECT_FLOAT_EQ(doc.value, 5);
}

TEST(TimeAxisUndoStack, ClearingWhileAStepRunsWaitsForTheEventLoop)
{
    Document doc;
    doc.set(1);
    doc.set(2);
    doc.onRun = [&](const TimeAxisUndoRegistration &) { doc.registrar.removeAllActions(); };
    doc.stack.undo();
    EXPECT_FLOAT_EQ(doc.value, 1);
    EXPECT_EQ(doc.stack.count(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(doc.stack.count(), 0);
    doc.onRun = nullptr;
    doc.registrar.removeAllActions();
    EXPECT_EQ(doc.stack.count(), 0);
}

TEST(TimeAxisUndoStack, StepsLeftByAGoneRegistrarRunNothing)
{
    TestApplication<QCoreApplication> app;
    QUndoStack stack;
    int runs = 0;
    {
        TimeAxisUndoStack registrar(&stack, [&](const TimeAxisUndoRegistration &) { ++runs; });
        registrar.registerUndo(nullptr, TimeAxisUndoOperation::removeView, {});
    }
    ASSERT_EQ(stack.count(), 1);
    stack.undo();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(stack.count(), 0);
    // Without a stack the registrations are dropped.
    TimeAxisUndoStack none(nullptr);
    none.registerUndo(nullptr, TimeAxisUndoOperation::removeView, {});
    none.removeAllActions();
    EXPECT_EQ(none.undoStack(), nullptr);
}
