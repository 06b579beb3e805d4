// Undo and redo of every timeline edit over an undo stack, as the main
// window's: for each edit the rows' records, the selection and the reports
// after doing, undoing and redoing it; steps with nothing to restore;
// clearing the history; the shell's window stack; and a scripted run of
// about thirty edits over all four rows undone to the start and redone to
// the end.
#include "TimelineFixture.h"

#include "VRXWindow.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace timelinetest;
using Reports = std::vector<std::string>;
using Names = std::vector<std::string>;

namespace {

// Runs the container over `stack` instead of the recorder, so every edit lands as a real undo step
// that the tests can count, undo and redo.
struct UndoTimeline : Timeline {
    UndoTimeline() : Timeline(std::string(), 800, 182, Timeline::Undo::Stack) {}
};

// Finds an item by title at the moment of the call. Tests look items up again this way after each
// edit instead of keeping pointers, since an edit may remove or split them.
VRXtimeImageView *named(Timeline &t, const char *rowId, const char *name)
{
    // The qualification is needed: inside this unnamed namespace the overload above hides the
    // fixture's two-argument one.
    return timelinetest::named(t.row(rowId), name);
}

// A point in the item's own coordinates, centred and 400 above its top edge. That is more than the
// timeline's height of 182, so a mouse move there leaves the row and the rows above it.
QPointF far(VRXtimeImageView *view)
{
    return QPointF(view->width() / 2.0, -400);
}

// The global centre of the scroll area, used as the end point of a drag that finishes over the
// timeline.
QPoint inside(const Timeline &t)
{
    return t.area.mapToGlobal(QPoint(t.area.width() / 2, t.area.height() / 2));
}

// ---- edits, each as a person makes it ------------------------------------------------

void dropRecord(Timeline &t, const char *rowId, const QString &type, std::shared_ptr<VRXtimeAxisDataInfo> r,
                double seconds)
{
    // The row is looked up by id and the time is turned into a row x at 4 points per second: 25 s
    // becomes x 100. The drop goes through the same enter, move and drop events as a drag by hand.
    VRXtimeAxisView *row = t.row(rowId);
    row->setDragend();  // the script does not wait out the half second
    const std::unique_ptr<QMimeData> data = payload(type, *r);
    // A failed ASSERT leaves only this helper, not the test that called it, so callers that go on
    // afterwards have to ask HasFatalFailure() themselves.
    ASSERT_TRUE(dragAndDrop(row, *data, seconds * kPointsPerSecond)) << rowId;
}

// Drags the item by its middle `seconds` along its row and lets it go.
void moveBy(VRXtimeImageView *view, double seconds)
{
    // The press is in the middle of the item, well away from the edges, where trimBy presses to
    // change the length instead of the position.
    const double from = view->frameX() + view->frameWidth() / 2;
    const double to = from + seconds * kPointsPerSecond;
    std::vector<double> path;
    // The pointer advances 4 points (1 s) at a time, so a long move passes the neighbours one
    // after another instead of jumping over them. From x 20 by 13 s the path is 24, 28 and so on
    // to 68, then 72.
    const double step = to > from ? 4 : -4;
    for (double x = from + step; (step > 0 ? x < to : x > to); x += step)
        path.push_back(x);
    // The loop stops short of the target, so the exact end is added here. It also covers distances
    // that are no multiple of 4 points, and a move of 0 s, for which the loop adds nothing.
    path.push_back(to);
    dragItem(view, from, path);
}

// Drags an edge `seconds` (positive: to the right) and lets it go.
void trimBy(VRXtimeImageView *view, bool leftEdge, double seconds)
{
    // Two points inside the edge, so the press is still on the item but close enough to its border
    // to take hold of the edge.
    const double from = leftEdge ? view->frameX() + 2 : view->frameX() + view->frameWidth() - 2;
    // One move to half the distance, one to the full distance. Logo starts at 40 s (x 160):
    // trimming its left edge by 2 s presses at 162 and moves to 166 and 170. For a right edge a
    // negative value shortens the item.
    dragItem(view, from, {from + seconds * kPointsPerSecond / 2, from + seconds * kPointsPerSecond});
}

// Splits the item `secondsIn` seconds after its start on the row. The split takes its item from
// the selection and its place from the playhead, so both are set before setTrim: B at 10 s split
// at 4 puts the playhead at 14 s.
void splitAt(Timeline &t, VRXtimeImageView *view, float secondsIn)
{
    t.container->selectItemView(view);
    t.container->setCurrTime(view->currStartTime + secondsIn);
    t.container->setTrim(1);
}

// Drags the item out of the timeline: onto `target` at `seconds`, or outside.
void dragOut(Timeline &t, VRXtimeImageView *view, const char *target, double seconds)
{
    // Where the fake session says the drag ended: over the timeline when a row is to take the
    // item, otherwise 40 points above and left of the area.
    t.session.endPoint = target ? inside(t) : t.area.mapToGlobal(QPoint(-40, -40));
    // Runs inside the session's exec, so the drop on the target row happens while the source item
    // is still being dragged. The returned action tells the source whether a row took the item.
    t.session.during = [&](const QMimeData &data) {
        if (!target)
            return Qt::IgnoreAction;
        VRXtimeAxisView *row = t.row(target);
        row->setDragend();
        return dragAndDrop(row, data, seconds * kPointsPerSecond) ? Qt::CopyAction : Qt::IgnoreAction;
    };
    const double middle = view->frameX() + view->frameWidth() / 2;
    // Press and a first 6-point move along the row, with the button kept down. The move to the far
    // point below then takes the pointer off the row, which is what turns the gesture into a drag
    // session.
    dragItem(view, middle, {middle + 6}, false);
    mouse(view, QEvent::MouseMove, far(view));
    // The callback holds references to this function's parameters, so it must not stay in the
    // session for a later drag to call.
    t.session.during = nullptr;
}

// The transition dropped on the right half of the clip.
void dropTransition(Timeline &t, VRXtimeImageView *clip, float seconds)
{
    // Three quarters of the width lies in the clip's right half. A clip from x 0 to 40 gets the
    // drop at x 30, passed on as 7.5 s.
    dropRecord(t, "AxisVideo", kTransitionType, transitionRecord(seconds),
               (clip->frameX() + clip->frameWidth() * 0.75) / kPointsPerSecond);
}

}  // namespace

// ---- each edit ----------------------------------------------------------------------------

TEST(TimelineUndo, EachEditUndoesAndRedoes)
{
    // One edit with what must be seen around it. `steps` is the number of undo steps it registers;
    // the report lists cover all of those steps together, in order, and the two titles are the
    // items current afterwards.
    struct Case {
        const char *name;
        std::function<void(Timeline &)> prepare;  // before the first state
        std::function<void(Timeline &)> edit;
        int steps;
        Reports undoReports;
        const char *currentAfterUndo;
        Reports redoReports;
        const char *currentAfterRedo;
        std::function<void(Timeline &)> checkUndone;  // more than the records
    };
    // Each case starts with A, B and C back to back at 0, 10 and 20 s (x 0, 40 and 80), Logo at 40
    // s on the overlay row, Song at 0 s on the audio row, and B current.
    const Case cases[] = {
        {"add (a drop)",
         nullptr,
         [](Timeline &t) { dropRecord(t, "AxisAudio", kAudioType, record("Drum", 0, 5, 2), 25); },
         1,
         {"delete AxisAudio Drum", "didDel AxisAudio", "select Song"},
         "Song",
         {"select Drum", "added AxisAudio Drum", "dataChanged AxisAudio"},
         "Drum",
         nullptr},
        {"remove",
         nullptr,
         [](Timeline &t) { t.row("AxisVideoB")->removeView(named(t, "AxisVideoB", "Logo")); },
         1,
         {"select Logo", "added AxisVideoB Logo", "dataChanged AxisVideoB"},
         "Logo",
         {"delete AxisVideoB Logo", "didDel AxisVideoB", "select A"},
         "A",
         nullptr},
        {"move past a midpoint",
         nullptr,
         [](Timeline &t) { dragItem(named(t, "AxisVideo", "A"), 20, {30, 81}); },
         1,
         {"select A", "dataChanged AxisVideo"},
         "A",
         {"select A", "dataChanged AxisVideo"},
         "A",
         [](Timeline &t) { EXPECT_EQ(titles(t.row("AxisVideo")), Names({"A", "B", "C"})); }},
        {"a steady move over two clips",
         nullptr,
         [](Timeline &t) {
             // From 20 to 81 is 61 points, enough to carry A's left edge past B's middle at x 60.
             // The last move makes it 102 points, past C's middle at x 100. The whole gesture must
             // still be a single undo step.
             dragItem(named(t, "AxisVideo", "A"), 20, {30, 81, 122});
             // Checked within the edit, because the loop below only demands that the rows changed,
             // and passing just one clip would satisfy that too.
             EXPECT_EQ(titles(t.row("AxisVideo")), Names({"B", "C", "A"}));
         },
         1,
         {"select A", "dataChanged AxisVideo"},
         "A",
         {"select A", "dataChanged AxisVideo"},
         "A",
         [](Timeline &t) { EXPECT_EQ(titles(t.row("AxisVideo")), Names({"A", "B", "C"})); }},
        {"trim",
         nullptr,
         [](Timeline &t) { trimBy(named(t, "AxisVideoB", "Logo"), true, 2); },
         1,
         {"select Logo", "dataChanged AxisVideoB"},
         "Logo",
         {"select Logo", "dataChanged AxisVideoB"},
         "Logo",
         nullptr},
        {"cross-row move",
         nullptr,
         [](Timeline &t) { dragOut(t, named(t, "AxisVideoB", "Logo"), "AxisVideo", 12.5); },
         2,
         {"select Logo", "added AxisVideoB Logo", "dataChanged AxisVideoB", "delete AxisVideo Logo",
          "didDel AxisVideo", "select B"},
         "B",
         {"select Logo", "added AxisVideo Logo", "dataChanged AxisVideo", "delete AxisVideoB Logo",
          "didDel AxisVideoB", "select A"},
         "A",
         nullptr},
        {"split",
         nullptr,
         [](Timeline &t) { splitAt(t, named(t, "AxisVideo", "B"), 4); },
         1,
         {"delete AxisVideo B", "select B", "dataChanged AxisVideo"},
         "B",
         {"added AxisVideo B", "dataChanged AxisVideo", "select B"},
         "B",
         [](Timeline &t) {
             // Both parts of the split carry the title B. After the undo a single B must have its
             // full 10 s again, so the view's own times are checked as well as the records.
             VRXtimeImageView *b = named(t, "AxisVideo", "B");
             EXPECT_FLOAT_EQ(b->startTime, 0);
             EXPECT_FLOAT_EQ(b->currStartTime, 10);
             EXPECT_FLOAT_EQ(b->currTimeLen, 10);
         }},
        {"split of a clip whose transition is in the engine",
         [](Timeline &t) {
             // The transition is written into the record and the view directly, before the history
             // is cleared, so that the split is the only step. It then cuts C 3 s in, at 23 s, and
             // neither direction may report a transition being deleted.
             VRXtimeImageView *c = named(t, "AxisVideo", "C");
             c->getDataInfo()->transitionID = 90001;
             c->getDataInfo()->transitionTimeLen = 2;
             c->setTransferLen(2);
             c->getDataInfo()->transitionInstanceID = 9;  // the delegate added it to the engine
         },
         [](Timeline &t) { splitAt(t, named(t, "AxisVideo", "C"), 3); },
         1,
         {"delete AxisVideo C", "select C", "dataChanged AxisVideo"},
         "C",
         {"added AxisVideo C", "dataChanged AxisVideo", "select C"},
         "C",
         nullptr},
        {"transition attach",
         nullptr,
         [](Timeline &t) { dropTransition(t, named(t, "AxisVideo", "A"), 3); },
         1,
         {"willDeleteTransfer A", "dataChanged AxisVideo"},
         "B",
         {"dataChanged AxisVideo"},
         "B",
         [](Timeline &t) { EXPECT_FLOAT_EQ(named(t, "AxisVideo", "B")->currStartTime, 10); }},
        {"transition remove",
         [](Timeline &t) {
             VRXtimeImageView *b = named(t, "AxisVideo", "B");
             b->getDataInfo()->transitionID = 90001;
             b->getDataInfo()->transitionTimeLen = 2;
             // Unlike the direct writes in the split case, this lets the row place the following
             // clips for the transition, so C moves from 20 s to 18 s before the first state is
             // taken.
             t.row("AxisVideo")->addTranOfView(b);
             b->getDataInfo()->transitionInstanceID = 9;  // the delegate added it to the engine
         },
         [](Timeline &t) { t.row("AxisVideo")->deleteTranOfView(named(t, "AxisVideo", "B")); },
         1,
         {"dataChanged AxisVideo"},
         "B",
         {"willDeleteTransfer B", "dataChanged AxisVideo"},
         "B",
         [](Timeline &t) {
             // Back, to be added to the engine anew.
             VRXtimeImageView *b = named(t, "AxisVideo", "B");
             EXPECT_FLOAT_EQ(b->transferLen, 2);
             EXPECT_EQ(b->getDataInfo()->transitionID, 90001);
             // The 9 set in `prepare` must not come back with the transition. ItemState leaves
             // this id out, so comparing the rows would not notice a stale one.
             EXPECT_EQ(b->getDataInfo()->transitionInstanceID, 0);
             // The 2 s transition pulls C forward again, from 20 s to 18 s.
             EXPECT_FLOAT_EQ(named(t, "AxisVideo", "C")->currStartTime, 18);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so no history or selection carries over, and destroyed before
        // the next one because each timeline holds the test's application.
        UndoTimeline t;
        t.add("AxisVideo", record("A", 0, 10));
        t.add("AxisVideo", record("B", 10, 10));
        t.add("AxisVideo", record("C", 20, 10));
        t.add("AxisVideoB", record("Logo", 40, 8));
        t.add("AxisAudio", record("Song", 0, 10, 2));
        t.container->selectItemView(named(t, "AxisVideo", "B"), true);
        if (c.prepare)
            c.prepare(t);
        // Selecting B and the case's preparation may leave reports and steps behind. They have to
        // go before the first state, or the step counts and reports below would include them.
        t.forget();
        const TimelineState before = stateOf(t);
        c.edit(t);
        const TimelineState after = stateOf(t);
        // Without this an edit that did nothing would pass, since undoing and redoing nothing also
        // gives equal states.
        EXPECT_NE(after.rows, before.rows);
        // Fatal, because the loops below undo and redo exactly this many steps. The cross-row move
        // has two: the item added to one row and removed from the other.
        ASSERT_EQ(t.stack.count(), c.steps);
        ASSERT_EQ(t.stack.index(), c.steps);

        // The edit's own reports are dropped, so the comparison sees only what the undo sent.
        t.delegate.reports.clear();
        for (int i = 0; i < c.steps; ++i)
            t.stack.undo();
        // Only the rows are compared with the earlier state. The selection need not return to B:
        // undoing the dropped Drum leaves Song current, which is why each case names its own
        // expected item.
        EXPECT_EQ(stateOf(t).rows, before.rows);
        EXPECT_EQ(t.delegate.reports, c.undoReports);
        EXPECT_EQ(stateOf(t).current, c.currentAfterUndo);
        EXPECT_EQ(t.stack.count(), c.steps) << "each undo left its redo";
        if (c.checkUndone)
            c.checkUndone(t);

        t.delegate.reports.clear();
        for (int i = 0; i < c.steps; ++i)
            t.stack.redo();
        EXPECT_EQ(stateOf(t).rows, after.rows);
        EXPECT_EQ(t.delegate.reports, c.redoReports);
        EXPECT_EQ(stateOf(t).current, c.currentAfterRedo);

        // And once more both ways.
        for (int i = 0; i < c.steps; ++i)
            t.stack.undo();
        EXPECT_EQ(stateOf(t).rows, before.rows);
        for (int i = 0; i < c.steps; ++i)
            t.stack.redo();
        EXPECT_EQ(stateOf(t).rows, after.rows);
    }
}

// ---- every edit with transitions around -------------------------------------------------------

namespace {

// Gives a main-row clip a transition, as a drop leaves it.
void giveTransition(Timeline &t, const char *clip, int templateID, float seconds)
{
    // The length is set on the view as well as in the record. The clips after it stay where they
    // are, so the row has to be refreshed once all transitions are in place.
    VRXtimeImageView *view = named(t, "AxisVideo", clip);
    view->getDataInfo()->transitionID = templateID;
    view->getDataInfo()->transitionTimeLen = seconds;
    view->setTransferLen(seconds);
}

}  // namespace

// Every kind of edit on a main row whose clips carry transitions, some of
// which the edit's re-pack shortens, drops or replaces: undo gives back
// exactly the timeline before the edit (transitions too), redo the one after
// it, twice over.
TEST(TimelineUndo, EveryEditWithTransitionsAroundRoundTrips)
{
    // No reports or selection are listed here; these cases compare only the rows before and after.
    struct Case {
        const char *name;
        std::function<void(Timeline &)> edit;
    };
    // A 10 s, B 10 s, C 6 s, D 2.5 s on the main row; A and B end in 3 s
    // transitions.
    const Case cases[] = {
        {"remove a clip: the transition before it now leads into a shorter one (cut)",
         [](Timeline &t) { t.row("AxisVideo")->removeView(named(t, "AxisVideo", "C")); }},
        {"delete the current clip",
         [](Timeline &t) {
             // deleteCurrentView works on the selection, so B is selected within the edit instead
             // of relying on the set-up.
             t.container->selectItemView(named(t, "AxisVideo", "B"), true);
             t.container->deleteCurrentView();
         }},
        {"trim the clip a transition leads into below its length (cut)",
         [](Timeline &t) { trimBy(named(t, "AxisVideo", "C"), false, -4); }},
        {"move a clip with a transition past the next one",
         [](Timeline &t) { moveBy(named(t, "AxisVideo", "A"), 13); }},
        {"move a clip with a transition to the end (its transition goes)",
         [](Timeline &t) { moveBy(named(t, "AxisVideo", "B"), 20); }},
        {"split a clip with a transition", [](Timeline &t) { splitAt(t, named(t, "AxisVideo", "B"), 4); }},
        {"a transition dropped over another",
         [](Timeline &t) {
             // A already has a 3 s transition from template 90001. This drops 4 s from template
             // 90009 on its right half, so the undo has to restore the old template and length,
             // not merely clear the new one.
             VRXtimeImageView *a = named(t, "AxisVideo", "A");
             dropRecord(t, "AxisVideo", kTransitionType, transitionRecord(4, 90009),
                        (a->frameX() + a->frameWidth() * 0.75) / kPointsPerSecond);
         }},
        {"a transition dropped on a clip without one",
         [](Timeline &t) { dropTransition(t, named(t, "AxisVideo", "C"), 2); }},
        {"a transition removed", [](Timeline &t) { t.row("AxisVideo")->deleteTranOfView(named(t, "AxisVideo", "A")); }},
        {"a clip dropped before C",
         [](Timeline &t) {
             // Two points right of C's left edge, in its left half, so the new clip goes in before
             // C and not after it.
             VRXtimeImageView *c = named(t, "AxisVideo", "C");
             dropRecord(t, "AxisVideo", kVideoType, record("New", 0, 8), (c->frameX() + 2) / kPointsPerSecond);
         }},
        {"an overlay clip moved onto the main row",
         [](Timeline &t) { dragOut(t, named(t, "AxisVideoB", "Logo"), "AxisVideo", 12.5); }},
        {"a clip dragged out of the timeline", [](Timeline &t) { dragOut(t, named(t, "AxisVideo", "C"), nullptr, 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UndoTimeline t;
        t.add("AxisVideo", record("A", 0, 10));
        t.add("AxisVideo", record("B", 10, 10));
        t.add("AxisVideo", record("C", 20, 6));
        // D is shorter than B's 3 s transition. Removing C makes D the clip that transition leads
        // into, so the row has to cut it, and the undo has to bring back the full length.
        t.add("AxisVideo", record("D", 26, 2.5f));
        t.add("AxisVideoB", record("Logo", 40, 8));
        giveTransition(t, "A", 90001, 3);
        giveTransition(t, "B", 90002, 3);
        // Packs the row with both transitions set, since giveTransition moves nothing. Otherwise
        // the first state would be one that the next edit's re-pack changes on its own.
        t.row("AxisVideo")->refreshVideoSubView();
        t.container->selectItemView(named(t, "AxisVideo", "B"), true);
        t.forget();
        const TimelineState before = stateOf(t);
        // Makes sure the refresh above kept both transitions; without them the cases would no
        // longer test what their names say.
        ASSERT_EQ(before.rows.at("AxisVideo")[0].transitionID, 90001);
        ASSERT_EQ(before.rows.at("AxisVideo")[1].transitionID, 90002);
        c.edit(t);
        // The edits use helpers whose ASSERTs end only the helper, so a failed drop is caught here
        // before its half-done state is taken as the result.
        ASSERT_FALSE(HasFatalFailure());
        const TimelineState after = stateOf(t);
        EXPECT_NE(after.rows, before.rows);
        // Read from the stack because the edits differ: a move onto another row takes more than
        // one step. The history was emptied before the edit, so the index counts this edit alone.
        const int steps = t.stack.index();
        ASSERT_GT(steps, 0);
        // The second round shows that the steps can be used again and did not alter what they
        // saved during the first undo or redo.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            for (int i = 0; i < steps; ++i)
                t.stack.undo();
            EXPECT_EQ(stateOf(t).rows, before.rows);
            for (int i = 0; i < steps; ++i)
                t.stack.redo();
            EXPECT_EQ(stateOf(t).rows, after.rows);
        }
    }
}

// A gesture can register a step and still end where it began. Its undo then has to take the step
// off the stack altogether, or the user would be offered a redo that does nothing.
TEST(TimelineUndo, AnUndoWithNothingToRestoreLeavesNoRedoStep)
{
    UndoTimeline t;
    t.add("AxisVideo", record("A", 0, 10));
    t.add("AxisVideo", record("B", 10, 10));
    const TimelineState before = stateOf(t);
    // A moved less than past B's midpoint: the release packs it back.
    dragItem(named(t, "AxisVideo", "A"), 20, {30, 40});
    // The pointer moves 20 points, so A's left edge gets to x 20, short of B's middle at x 60, and
    // the order stays.
    EXPECT_EQ(stateOf(t).rows, before.rows);
    ASSERT_EQ(t.stack.count(), 1);
    t.delegate.reports.clear();
    t.stack.undo();
    // An ordinary undo only lowers the index and keeps the count at 1 for the redo. A count of 0
    // means that the step itself is gone.
    EXPECT_EQ(t.stack.count(), 0);
    EXPECT_FALSE(t.stack.canRedo());
    EXPECT_TRUE(t.delegate.reports.empty());
    EXPECT_EQ(stateOf(t).rows, before.rows);

    // Removing a transition that is not there, then its undo: nothing.
    t.row("AxisVideo")->deleteTranOfView(named(t, "AxisVideo", "A"));
    ASSERT_EQ(t.stack.count(), 1);
    t.stack.undo();
    EXPECT_EQ(t.stack.count(), 0);
    EXPECT_FALSE(t.stack.canRedo());
}

// A removed item is kept alive by the undo steps, so that an undo puts back the same widget and
// not a copy. Once no step holds it, it is deleted.
TEST(TimelineUndo, ARemovedViewLivesInItsStepsAndGoesWithThem)
{
    UndoTimeline t;
    // A QPointer turns null when its object is destroyed, so it can be asked about the view at any
    // point below.
    QPointer<VRXtimeImageView> song = t.add("AxisAudio", record("Song", 0, 10, 2));
    t.row("AxisAudio")->removeView(song);
    // Carries out pending deleteLater calls now. No event loop runs here, so without this the next
    // check would pass even if the view were already due for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(song);
    // With no parent, the row no longer owns the view and would not delete it.
    EXPECT_EQ(song->parent(), nullptr);
    t.stack.undo();
    EXPECT_EQ(song->parent(), t.row("AxisAudio"));
    // Removes the view again before the history is cleared. After the undo it belongs to the row,
    // and clearing the stack then would not have to delete it.
    t.stack.redo();
    t.stack.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(song);
}

TEST(TimelineUndo, OpeningAProjectClearsTheHistory)
{
    UndoTimeline t;
    t.add("AxisAudio", record("Song", 0, 10, 2));
    dropRecord(t, "AxisAudio", kAudioType, record("Drum", 0, 5, 2), 25);
    t.row("AxisAudio")->removeView(named(t, "AxisAudio", "Song"));
    ASSERT_EQ(t.stack.count(), 2);
    // Clears the history only; both edits before it stay in effect on the row.
    t.container->removeAllundoAction();
    EXPECT_EQ(t.stack.count(), 0);
    dropRecord(t, "AxisAudio", kAudioType, record("Bass", 0, 5, 2), 40);
    ASSERT_EQ(t.stack.count(), 1);
    // Empties the rows and the history together, so no step is left that refers to items of the
    // old content.
    t.container->clearAllDataView();
    EXPECT_EQ(t.stack.count(), 0);
    EXPECT_FALSE(t.container->isHaveFiles());

    // A delegate clearing the history while an undo runs: cleared once the
    // step is over.
    dropRecord(t, "AxisAudio", kAudioType, record("Keys", 0, 5, 2), 0);
    t.row("AxisAudio")->removeView(named(t, "AxisAudio", "Keys"));
    // The hook is set after Keys was dropped and removed, so it first fires when the undo adds
    // Keys again, in the middle of the running step. Clearing the stack at that point would delete
    // the step while it is still executing.
    t.delegate.onAdd = [&](VRXtimeImageView *, const QString &) { t.container->removeAllundoAction(); };
    t.stack.undo();
    // The undo still finished: Keys is back, alone on a row that clearAllDataView had emptied.
    EXPECT_EQ(t.row("AxisAudio")->getSubView().size(), 1u);
    // The postponed clearing waits for the event loop, so the events have to be processed before
    // the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(t.stack.count(), 0);
}

TEST(TimelineUndo, TheRowsGiveTheWindowsStack)
{
    Timeline t;
    VRXWindow window;
    // This timeline starts with the recorder; the call moves the container and its rows over to
    // the window's stack.
    t.container->setUndoManager(window.undoManager());
    EXPECT_EQ(t.container->undoManager(), window.undoManager());
    for (VRXtimeAxisView *row : t.container->rows())
        EXPECT_EQ(row->undoManager(), window.undoManager());
    t.row("AxisText")->addItem(record("Title", 0, 5, 5));
    EXPECT_TRUE(window.undoManager()->canUndo());
    window.undoManager()->undo();
    EXPECT_TRUE(t.row("AxisText")->getSubView().empty());
    EXPECT_TRUE(window.undoManager()->canRedo());
    // Goes back to the recorder before the window is destroyed. The window was declared last and
    // so goes first, and the timeline must not be left pointing at its stack. The rows then have
    // no QUndoStack to give, hence the null below.
    t.container->setUndoRegistrar(&t.undo);
    EXPECT_EQ(t.row("AxisText")->undoManager(), nullptr);
    // The undone step for Title is still there for a redo. It is dropped while the timeline it
    // belongs to exists.
    window.undoManager()->clear();
}

// ---- a scripted run ------------------------------------------------------------------------

// About thirty edits of every kind over the four rows, then undo to the start
// and redo to the end. Every main-row clip, split parts too, stays longer
// than twice the longest transition (so no re-pack cuts one), and no
// transition is dropped over another: no undo reverses those.
TEST(TimelineUndo, AScriptedRunUndoesToTheStartAndRedoesToTheEnd)
{
    UndoTimeline t;
    t.add("AxisVideo", record("A", 0, 10));
    t.add("AxisVideo", record("B", 10, 10));
    t.add("AxisVideo", record("C", 20, 10));
    t.add("AxisVideo", record("D", 30, 16));
    t.add("AxisVideoB", record("Logo", 40, 10));
    t.add("AxisVideoB", record("Sticker", 70, 5, 3));
    t.add("AxisText", record("Title", 2, 6, 5));
    t.add("AxisText", record("Credits", 40, 8, 5));
    t.add("AxisAudio", record("Song", 0, 20, 2));
    t.add("AxisAudio", record("Drum", 30, 10, 2));
    t.forget();
    // Looks the item up when the edit runs, not when the table is built, since many items appear
    // only through earlier edits. EXPECT is used because an ASSERT cannot stand in a lambda that
    // returns a value.
    auto v = [&](const char *row, const char *name) {
        VRXtimeImageView *view = named(t, row, name);
        EXPECT_NE(view, nullptr) << row << " " << name;
        return view;
    };

    // The order matters: later edits use what earlier ones made or moved, such as Bass, New, Photo
    // and Drum2.
    const std::vector<std::pair<const char *, std::function<void()>>> edits = {
        {"transition on A", [&] { dropTransition(t, v("AxisVideo", "A"), 3); }},
        {"A past B", [&] { moveBy(v("AxisVideo", "A"), 13); }},
        {"drop Bass on the audio row", [&] { dropRecord(t, "AxisAudio", kAudioType, record("Bass", 0, 8, 2), 50); }},
        {"trim Logo's right edge", [&] { trimBy(v("AxisVideoB", "Logo"), false, -2); }},
        {"move Credits", [&] { moveBy(v("AxisText", "Credits"), 20); }},
        {"split D", [&] { splitAt(t, v("AxisVideo", "D"), 8); }},
        {"remove Sticker", [&] { t.row("AxisVideoB")->removeView(v("AxisVideoB", "Sticker")); }},
        {"drop a caption", [&] { dropRecord(t, "AxisText", kTextType, record("Lower third", 0, 5, 5), 20); }},
        {"drag Drum out", [&] { dragOut(t, v("AxisAudio", "Drum"), nullptr, 0); }},
        {"drop a clip before C", [&] {
             VRXtimeImageView *c = v("AxisVideo", "C");
             dropRecord(t, "AxisVideo", kVideoType, record("New", 0, 8), (c->frameX() + 4) / kPointsPerSecond);
         }},
        {"transition on New", [&] { dropTransition(t, v("AxisVideo", "New"), 2); }},
        {"transition off A",
         [&] {
             VRXtimeImageView *a = v("AxisVideo", "A");
             t.row("AxisVideo")->deleteTranOfView(a);
         }},
        {"Logo onto the main row", [&] { dragOut(t, v("AxisVideoB", "Logo"), "AxisVideo", 200); }},
        {"trim C's right edge", [&] { trimBy(v("AxisVideo", "C"), false, -2); }},
        {"B over two clips", [&] { moveBy(v("AxisVideo", "B"), 22); }},
        {"move Song", [&] { moveBy(v("AxisAudio", "Song"), 20); }},
        {"split Song", [&] { splitAt(t, v("AxisAudio", "Song"), 10); }},
        {"drop a picture on the overlay row",
         [&] { dropRecord(t, "AxisVideoB", kVideoType, record("Photo", 0, 7, 3), 10); }},
        {"lengthen the picture to the left", [&] { trimBy(v("AxisVideoB", "Photo"), true, -3); }},
        {"remove Title", [&] { t.row("AxisText")->removeView(v("AxisText", "Title")); }},
        {"drop Drum2 on the last audio item",
         [&] {
             // Dropped 2 points into the last item, so the drop falls on an occupied place and not
             // on free space.
             VRXtimeImageView *last = t.row("AxisAudio")->getSubView().back();
             dropRecord(t, "AxisAudio", kAudioType, record("Drum2", 0, 6, 2),
                        (last->frameX() + 2) / kPointsPerSecond);
         }},
        {"Bass onto Drum2: after it", [&] {
             // The distance is worked out from where both items are now: it takes Bass's left edge
             // 4 points past Drum2's. It is divided by 4 because moveBy takes seconds.
             VRXtimeImageView *bass = v("AxisAudio", "Bass");
             VRXtimeImageView *drum2 = v("AxisAudio", "Drum2");
             moveBy(bass, (drum2->frameX() + 4 - bass->frameX()) / kPointsPerSecond);
         }},
        {"transition on B", [&] { dropTransition(t, v("AxisVideo", "B"), 3); }},
        {"delete the current item", [&] {
             t.container->selectItemView(v("AxisVideo", "C"), true);
             t.container->deleteCurrentView();
         }},
        {"Photo onto the main row", [&] { dragOut(t, v("AxisVideoB", "Photo"), "AxisVideo", 1); }},
        {"New one back", [&] { moveBy(v("AxisVideo", "New"), -12); }},
        {"drop a clip on the overlay row",
         [&] { dropRecord(t, "AxisVideoB", kVideoType, record("Overlay", 0, 9), 60); }},
        {"trim the overlay clip's left edge", [&] { trimBy(v("AxisVideoB", "Overlay"), true, 2); }},
        {"split the caption", [&] { splitAt(t, v("AxisText", "Lower third"), 2); }},
        {"transition off B", [&] { t.row("AxisVideo")->deleteTranOfView(v("AxisVideo", "B")); }},
    };

    // `states[k]` and `indexes[k]` hold the rows and the stack position before edit k, and the
    // entries at k + 1 those after it. Entry 0 is the starting point with an empty history.
    std::vector<TimelineState> states{stateOf(t)};
    std::vector<int> indexes{t.stack.index()};
    for (const auto &[name, edit] : edits) {
        SCOPED_TRACE(name);
        edit();
        ASSERT_FALSE(HasFatalFailure());
        states.push_back(stateOf(t));
        indexes.push_back(t.stack.index());
        // The index must grow with each edit. An edit that registered nothing would share its
        // boundary with the one before, and the undo below could not tell them apart.
        EXPECT_GT(indexes.back(), indexes[indexes.size() - 2]) << "registered";
        EXPECT_NE(states.back().rows, states[states.size() - 2].rows) << "changed";
    }
    // Every main-row clip stays longer than twice the longest transition.
    for (VRXtimeImageView *clip : t.row("AxisVideo")->getSubView())
        EXPECT_GT(clip->currTimeLen, 6) << clip->textStr.toStdString();

    // Undo step by step: at each edit's boundary the rows are as they were.
    for (size_t k = edits.size(); k-- > 0;) {
        // Undoes to the recorded position and not just once, since an edit such as a move onto
        // another row takes several steps. k runs from the last edit down to 0.
        while (t.stack.index() > indexes[k])
            t.stack.undo();
        EXPECT_EQ(stateOf(t).rows, states[k].rows) << "before " << edits[k].first;
    }
    // The history was empty when the run began, so at the first boundary no step may remain.
    EXPECT_FALSE(t.stack.canUndo());
    EXPECT_EQ(stateOf(t).rows, states.front().rows);
    while (t.stack.canRedo())
        t.stack.redo();
    // The redo is compared only at the end; the boundaries between the edits were checked on the
    // way back.
    EXPECT_EQ(stateOf(t).rows, states.back().rows);
    // Once more to the start and back.
    while (t.stack.canUndo())
        t.stack.undo();
    EXPECT_EQ(stateOf(t).rows, states.front().rows);
    while (t.stack.canRedo())
        t.stack.redo();
    // The second full pass has to end in the same rows, so the steps of the whole chain can be
    // used more than once.
    EXPECT_EQ(stateOf(t).rows, states.back().rows);
}
