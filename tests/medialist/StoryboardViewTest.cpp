// The storyboard offscreen: the grid a rebuild makes, the three selections,
// presses on cells and slots, deletion, drags of a cell out of the window and
// back onto the storyboard through a fake session (the drop index, what is
// reported, the drag picture), drops of clips, transitions and files on the
// slots, the cell factory and the delegates' defaults, item views that go
// away under their cells, names for assistive technology, and a screenshot of
// the default skin.
#include <gtest/gtest.h>

#include "MediaListFixture.h"
#include "TransitionItemView.h"
#include "TransitionListView.h"
#include "TransitionViewInfo.h"
#include "VRXtimeImageView.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPainter>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace {

using namespace medialisttest;

// makeBoard() uses this one string as view id, title and drag type, so it comes back in the
// reports, in the accessible texts and as the MIME type of a cell's drag.
const QString kBoardType = QStringLiteral("TransitionListView");
const QString kVideoType = QStringLiteral("VRXtime_Video_pbtype");
const QString kTransitionType = QStringLiteral("VRXtime_Tranlation_pbtype");
// QMimeData::setUrls() stores files under this type, so a drag made by typeOnly(kFileNames) and
// one with real URLs announce the same format.
const QString kFileNames = QStringLiteral("text/uri-list");

// Cells of 100 × 80 ten points apart. In a cell (top left, y down) the video
// slot covers (5, 10, 60, 60) and the transition slot (60, 25, 35, 30): they
// overlap for x 60 to 65.
QVariantMap baseDescriptor()
{
    // Both slots sit at mid-height of the 80-point cell: 80 − 10 − 60 = 10 and 80 − 25 − 30 = 25.
    // Their y is therefore the same whether counted from the foot or from the top. A slot moved
    // off centre would need its expected top worked out as 80 − y − height.
    return {{"fameImageRect", "{{10, 10}, {100, 80}}"},
            {"videoViewRect", "{{5, 10}, {60, 60}}"},
            {"transitionViewRect", "{{60, 25}, {35, 30}}"}};
}

// Points in cell coordinates. x 20 lies left of the transition slot, which begins at 60; x 85 lies
// right of the video slot, which ends at 65; x 62 lies in both. (97, 5) is beyond x 95 and above y
// 10, so it is in neither slot. Changing baseDescriptor() means checking these again.
const QPointF kInVideo(20, 40), kInTransition(85, 40), kInOverlap(62, 40), kInMargin(97, 5);
const QColor kClipColour(40, 120, 200), kTransitionColour(220, 120, 40);

// Holds one storyboard with its window, clips and recording collaborators. A test builds the board
// with makeBoard(), sends events to cells or slots, then compares delegate.reports, the selection
// and the counters of the fake session and poof. Tables that build several boards call reset()
// between cases, so reports and counts start from nothing each time.
class Storyboard : public ::testing::Test {
protected:
    Storyboard()
    {
        window.setGeometry(100, 100, 400, 300);
        delegate.onReload = [](TransitionItemView *cell, VRXtimeImageView *node) {
            // As the editor: a clip's picture and its transition's, with the
            // clip's name as the video slot's tool tip.
            if (!node)
                return;
            // Guarded because the callback comes again on later draws: a picture that is already
            // there is kept, and the slot is not given a new one each time.
            if (cell->videoView()->imageNormal().isNull())
                cell->videoView()->setImageNormal(plainImage({60, 60}, kClipColour));
            if (cell->transitionView()->imageNormal().isNull())
                cell->transitionView()->setImageNormal(plainImage({35, 30}, kTransitionColour));
            cell->videoView()->setToolTip(node->objectName());
        };
    }
    // The board is a child of the window. Deleting it here, before the members go, takes it out of
    // the window's child list, so the window does not delete it a second time, and the clips
    // outlive the cells that show them.
    ~Storyboard() override { delete board; }

    // A storyboard as the editor configures it, inside the window, built for
    // `clipCount` clips.
    TransitionListView *makeBoard(int clipCount, QSize size = {350, 190}, const QVariantMap &entries = baseDescriptor())
    {
        writePlist(dir.File("TransitionListInfo.plist"), entries);
        auto descriptor = std::make_shared<TransitionViewInfo>();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a pointer.
        EXPECT_TRUE(descriptor->initInfo(QString::fromStdString(dir.File("TransitionListInfo.plist"))));
        board = new TransitionListView(QRect(QPoint(0, 0), size), &window);
        board->setDragSession(session);
        board->setPoofEffect(poof);
        board->setViewID(kBoardType);
        board->setTitle(kBoardType);
        board->setDragType(kBoardType);
        // Two roles, both played by one recorder here. The main delegate answers for the cells,
        // such as whether a drag may drop on them; the one set by setDelegate() makes cells and
        // receives the clicks, drags and deletions. Some tests replace just one of them.
        board->setMainDelegate(&delegate);
        board->setDelegate(&delegate);
        // The descriptor has to be in place before initTransitionItemView() below, which lays out
        // the grid from its rectangles.
        board->setViewListInfo(descriptor);
        board->setIsShowButton(false);
        board->setIsEnable(true);
        delegate.storyboard = board;
        addClips(clipCount);
        board->initTransitionItemView(clipList());
        // Needed from the second case of a table on: the window is visible by then, and Qt keeps a
        // child created under a visible parent hidden until it is shown itself.
        board->show();
        window.show();
        (void)window.grab();  // the editor hands out the pictures while the cells draw
        return board;
    }
    void addClips(int count)
    {
        // Appends, and numbers each clip by its place: called with 1 after two clips, it adds
        // "clip 2". The names reach the video slots as tool tips through onReload.
        for (int i = 0; i < count; ++i) {
            clips.push_back(std::make_unique<VRXtimeImageView>());
            clips.back()->setObjectName(QStringLiteral("clip %1").arg(clips.size() - 1));
        }
    }
    QList<VRXtimeImageView *> clipList() const
    {
        // Plain pointers in storyboard order; `clips` keeps the ownership, so a clip must stay
        // there as long as it is to be shown.
        QList<VRXtimeImageView *> list;
        for (const auto &clip : clips)
            list.append(clip.get());
        return list;
    }
    // Looks the cell up afresh on each call. A rebuild replaces the cells, so a pointer kept from
    // before it must not be used afterwards.
    TransitionItemView *cell(int i) const { return board->imageArray().at(i); }
    // A press at a point of cell i, and a move of the held button by `by`.
    void pressCell(int i, QPointF at) { mouse(cell(i), QEvent::MouseButtonPress, at); }
    void pressAndDrag(int i, QPointF at, QPointF by)
    {
        // `at` and `by` are both in the cell's own coordinates. The button stays down, so a test
        // may follow with another dragTo() on the same press.
        pressCell(i, at);
        dragTo(cell(i), at + by);
    }
    // The board's own drag, declared without data.
    std::unique_ptr<QMimeData> own() const { return typeOnly(kBoardType); }
    // Before the next case of a table: no storyboard, no clips, no reports.
    void reset()
    {
        // The board goes before the clips it shows. The session's script and the delegate's
        // callbacks are left as they are, so a case that needs another script sets its own before
        // dragging.
        delete board;
        board = nullptr;
        clips.clear();
        delegate.reports.clear();
        session->starts = 0;
        poof->shows = 0;
    }
    std::vector<int> selectedCells() const
    {
        // Indices in ascending order, so the expected lists can be written in grid order whatever
        // the order of the selections was.
        std::vector<int> found;
        for (int i = 0; i < int(board->imageArray().size()); ++i)
            if (cell(i)->selected())
                found.push_back(i);
        return found;
    }

    // First member, hence built before every widget below and destroyed after them, as Qt requires
    // of the application object.
    TestApplication<QApplication> app;
    testsupport::TempDir dir;
    QWidget window;
    RecordingStoryboardDelegate delegate;
    // The fake stands in for the blocking system drag. It counts starts, keeps the data and
    // picture, and runs `script`, which can send drag events itself and returns the global point
    // where the drag ends.
    std::shared_ptr<FakeDragSession> session = std::make_shared<FakeDragSession>();
    std::shared_ptr<CountingPoof> poof = std::make_shared<CountingPoof>();
    std::vector<std::unique_ptr<VRXtimeImageView>> clips;
    // Owned by the window as its parent, yet deleted by hand in reset() and in the destructor;
    // null while no board exists.
    TransitionListView *board = nullptr;
};

using Reports = std::vector<std::string>;

// ---- the grid ------------------------------------------------------------------------------

TEST_F(Storyboard, RebuildsFillTheGridAndLeaveAnEmptyCellAfterTheClips)
{
    struct Case {
        const char *what;
        QSize frame;
        int clips;
        int cells;
        QSize size;
    };
    // The frame holds three columns of pitch 110 and two rows of pitch 90. Six clips fill those 6
    // cells, so a third row is added to leave an empty cell, which gives 9. Seven clips need that
    // row anyway. The height 280 equals 10 + 3 × 90.
    const Case cases[] = {
        {"six clips in three by two: a third row", {350, 190}, 6, 9, {335, 280}},
        {"six clips, the allowances' lost row comes back", {340, 190}, 6, 9, {330, 280}},
        {"seven clips, likewise", {340, 190}, 7, 9, {330, 280}},
        {"no clips: the visible grid", {350, 190}, 0, 6, {350, 190}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        makeBoard(c.clips, c.frame);
        // ASSERT, since the loop below reads cells by index and must not run past a shorter array.
        ASSERT_EQ(board->imageArray().size(), c.cells);
        EXPECT_EQ(board->size(), c.size);
        EXPECT_EQ(board->getItemViewCount(), c.clips);
        // Clips fill the cells from the front without gaps, and every cell behind them has no
        // node.
        for (int i = 0; i < c.cells; ++i)
            EXPECT_EQ(cell(i)->nodeInfo(), i < c.clips ? clips[i].get() : nullptr) << i;
        // Cell 4 is column 1, row 1 of three columns: x = 10 + 110 = 120, y = 10 + 90 = 100.
        EXPECT_EQ(cell(4)->geometry(), QRect(120, 100, 100, 80));
        EXPECT_EQ(cell(4)->videoView()->geometry(), QRect(5, 10, 60, 60)) << "flipped from the cell's foot";
        EXPECT_EQ(cell(4)->transitionView()->geometry(), QRect(60, 25, 35, 30));
        reset();
    }
}

TEST_F(Storyboard, AMissingGridRectangleGivesOneCellPerClipAndOneMore)
{
    // An empty descriptor leaves the grid rectangle out, so cell size and pitch are 0. The board
    // must still give each clip a cell, with one more behind them.
    makeBoard(2, {350, 190}, {});
    EXPECT_GE(board->imageArray().size(), 3);
    EXPECT_EQ(board->getItemViewCount(), 2);
    const std::unique_ptr<QMimeData> data = own();
    // The board takes its own drag even though it can work out no position, and the index stays at
    // −1 instead of coming from a division by the zero pitch.
    EXPECT_TRUE(dragEnter(board, {20, 20}, *data).accepted);
    EXPECT_TRUE(dragMove(board, {20, 20}, *data).accepted);
    EXPECT_EQ(board->dragLineIndex(), -1) << "a pitch of 0 gives no drop index";
}

TEST_F(Storyboard, ReflectingDataRemapsTheCellsWithoutRelayout)
{
    makeBoard(3);
    const QRect frame = cell(2)->geometry();
    // Two clips for a board built with three: the first cells take them in the new order, and cell
    // 2 is emptied but keeps its place.
    board->reflectData({clips[2].get(), clips[0].get()});
    EXPECT_EQ(cell(0)->nodeInfo(), clips[2].get());
    // The video slot holds the node as well as the cell does, so a remap has to update both.
    EXPECT_EQ(cell(0)->videoView()->nodeInfo(), clips[2].get());
    EXPECT_EQ(cell(1)->nodeInfo(), clips[0].get());
    EXPECT_EQ(cell(2)->nodeInfo(), nullptr);
    EXPECT_EQ(cell(2)->geometry(), frame);
    EXPECT_EQ(board->getItemViewCount(), 2);
    EXPECT_EQ(board->getViewAtIndex(1), cell(1));
    // Cell 2 still exists in imageArray(), but getViewAtIndex() answers for the cells with a clip
    // alone.
    EXPECT_EQ(board->getViewAtIndex(2), nullptr);
}

// A cell holds its item view without owning it: an item view removed from
// the timeline leaves its cell empty.
TEST_F(Storyboard, AnItemViewThatGoesAwayLeavesItsCellEmpty)
{
    makeBoard(2);
    // Destroys the clip behind the storyboard's back: no rebuild and no reflectData() follows.
    // Cell, slot and count must notice by themselves, and the grab at the end draws the emptied
    // cell.
    clips[1].reset();
    EXPECT_EQ(cell(1)->nodeInfo(), nullptr);
    EXPECT_EQ(cell(1)->videoView()->nodeInfo(), nullptr);
    EXPECT_EQ(board->getItemViewCount(), 1);
    (void)window.grab();
}

// ---- selection -----------------------------------------------------------------------------

TEST_F(Storyboard, TheThreeSelections)
{
    makeBoard(3);
    board->setSeleteView(cell(1));
    EXPECT_EQ(selectedCells(), std::vector<int>{1});
    EXPECT_EQ(board->rememberedCell(), cell(1));
    // With false the cell is selected without a report. The list at the end of this test therefore
    // has a click for cell 1, from the call with the default argument, and none for cell 2.
    board->setSeleteView(cell(2), false);
    EXPECT_EQ(selectedCells(), std::vector<int>{2});

    // Finds the cell by the clip it shows, selects its video slot as well and reports a click, as
    // selecting by index does.
    board->setSeleteViewByTimeItemView(clips[0].get());
    EXPECT_EQ(selectedCells(), std::vector<int>{0});
    EXPECT_TRUE(cell(0)->videoView()->selected());
    EXPECT_FALSE(cell(0)->transitionView()->selected());
    board->setSeleteViewByTimeItemView(nullptr);
    EXPECT_TRUE(selectedCells().empty()) << "no such cell: only the deselection";

    // A negative index clears the selection and reports nothing, while an index past the end is
    // brought down to the last cell.
    board->setSeleteViewByIndex(-1);
    EXPECT_TRUE(selectedCells().empty());
    board->setSeleteViewByIndex(100);
    const int last = int(board->imageArray().size()) - 1;
    EXPECT_EQ(selectedCells(), std::vector<int>{last}) << "past the end: the last cell, empty or not";
    EXPECT_TRUE(cell(last)->videoView()->selected());
    EXPECT_EQ(delegate.reports, (Reports{"transitionItemViewClick cell 1", "transitionItemViewClick cell 0",
                                         "transitionItemViewClick cell " + std::to_string(last)}));
}

TEST_F(Storyboard, PressesSelectTheCellAndTheSlotUnderThePointer)
{
    struct Case {
        const char *what;
        QPointF at;
        bool video, transition;
    };
    // One press per slot and one where they overlap. Each selects exactly one slot, and
    // selectView() returns that slot.
    const Case cases[] = {
        {"video slot", kInVideo, true, false},
        {"transition slot", kInTransition, false, true},
        {"the overlap: the transition slot wins", kInOverlap, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        makeBoard(2);
        pressCell(1, c.at);
        EXPECT_EQ(selectedCells(), std::vector<int>{1});
        EXPECT_EQ(cell(1)->videoView()->selected(), c.video);
        EXPECT_EQ(cell(1)->transitionView()->selected(), c.transition);
        EXPECT_EQ(cell(1)->selectView(), c.video ? cell(1)->videoView() : cell(1)->transitionView());
        EXPECT_EQ(board->rememberedCell(), cell(1));
        EXPECT_EQ(delegate.reports, Reports{"transitionItemViewClick cell 1"});
        reset();
    }
}

TEST_F(Storyboard, APressInACellsMarginKeepsTheOtherSelection)
{
    makeBoard(3);
    pressCell(0, kInVideo);
    delegate.reports.clear();
    // Neither slot is hit, so the board does not go through its usual selection: cell 1 marks
    // itself selected, cell 0 is not deselected, and there is no click report. Two cells are
    // selected until the next ordinary selection.
    pressCell(1, kInMargin);
    EXPECT_TRUE(delegate.reports.empty()) << "no message";
    EXPECT_EQ(selectedCells(), (std::vector<int>{0, 1}));
    EXPECT_EQ(board->getSeleteView(), cell(0)) << "the first selected cell in child order";
    // The remembered cell does not follow a margin press, so a deletion now would still ask for
    // cell 0.
    EXPECT_EQ(board->rememberedCell(), cell(0));
}

TEST_F(Storyboard, APressOnAnEmptyCellSelectsNothing)
{
    makeBoard(2);
    pressCell(1, kInVideo);
    delegate.reports.clear();
    // Cell 3 has no clip. The press neither selects it nor clears the earlier selection, and the
    // remembered cell stays.
    pressCell(3, kInVideo);
    EXPECT_TRUE(delegate.reports.empty());
    EXPECT_EQ(selectedCells(), std::vector<int>{1});
    EXPECT_EQ(board->rememberedCell(), cell(1));
}

TEST_F(Storyboard, RightPressesReportTheStoryboardThenTheCell)
{
    makeBoard(2);
    pressCell(1, kInVideo);
    delegate.reports.clear();
    // A right press on cell 0 while cell 1 is selected: both reports come from this one press, the
    // board's before the cell's, and the selection stays where it was.
    mouse(cell(0), QEvent::MouseButtonPress, kInVideo, Qt::RightButton);
    EXPECT_EQ(delegate.reports,
              (Reports{"transitionViewRightMouseDownClick TransitionListView", "transitionViewRightMouseDownClick cell 0"}));
    EXPECT_EQ(selectedCells(), std::vector<int>{1}) << "a right press selects nothing";
}

TEST_F(Storyboard, WhileDisabledPressesAndDragsDoNothingButSelectingByIndexWorks)
{
    makeBoard(3);
    board->setIsEnable(false);
    // The move of 20 points is well over the drag threshold, so it is the disabled state and not
    // the distance that stops the drag.
    pressAndDrag(0, kInVideo, {20, 0});
    EXPECT_TRUE(selectedCells().empty());
    EXPECT_EQ(session->starts, 0);
    // setSeleteView() obeys the disabled state, while setSeleteViewByIndex() below selects and
    // reports regardless.
    board->setSeleteView(cell(1));
    EXPECT_TRUE(selectedCells().empty());
    board->setSeleteViewByIndex(1);
    EXPECT_EQ(selectedCells(), std::vector<int>{1});
    EXPECT_EQ(delegate.reports, Reports{"transitionItemViewClick cell 1"});
    // A drag of the cell now selected still starts nothing.
    pressAndDrag(1, kInVideo, {20, 0});
    EXPECT_EQ(session->starts, 0);
}

// ---- deletion ---------------------------------------------------------------------------------

TEST_F(Storyboard, DeletingAsksForTheRememberedCell)
{
    makeBoard(2);
    board->transitionDeleteSeleteView();
    EXPECT_TRUE(delegate.reports.empty()) << "nothing remembered, nothing selected";
    board->setSeleteView(cell(1), false);
    board->initTransitionItemView(clipList());  // a rebuild forgets the remembered cell
    EXPECT_EQ(board->rememberedCell(), nullptr);
    // Selects and remembers without a report, so the deletion that follows is the one entry in the
    // list.
    board->setSeleteView(cell(1), false);
    board->transitionDeleteSeleteView();
    EXPECT_EQ(delegate.reports, Reports{"transitionDeleteSeleteView cell 1"});
    delegate.reports.clear();
    board->setSeleteViewByIndex(3);  // an empty cell
    // Selecting by index reports a click for an empty cell too. That is cleared so the check below
    // sees the deletion alone, and cell 1, selected earlier, must not be deleted in its place.
    delegate.reports.clear();
    board->transitionDeleteSeleteView();
    EXPECT_TRUE(delegate.reports.empty()) << "an empty cell has nothing to delete";
}

// ---- drags of a cell ---------------------------------------------------------------------------

TEST_F(Storyboard, ADragStartsAfterFivePointsWithAHalfOpaquePicture)
{
    makeBoard(3);
    // The threshold counts per axis: (4.9, 4.9) is about 6.9 points along the diagonal, yet
    // neither axis reaches 5. The next move gives (5, 0) from the same press, and the drag starts
    // at exactly 5.
    pressAndDrag(1, kInVideo, {4.9, 4.9});
    EXPECT_EQ(session->starts, 0);
    dragTo(cell(1), kInVideo + QPointF(5, 0));
    ASSERT_EQ(session->starts, 1);
    ASSERT_TRUE(session->data);
    EXPECT_EQ(session->data->formats(), QStringList{kBoardType});
    EXPECT_TRUE(session->data->data(kBoardType).isEmpty()) << "declared without data";
    // Searched for rather than compared, because the press has already put a click into the list.
    EXPECT_NE(std::find(delegate.reports.begin(), delegate.reports.end(), "initTransitionListViewPB cell 1"),
              delegate.reports.end());
    // The picture has the slot picture's size; its 40 × 30 corner holds the
    // slot picture at half opacity.
    const QImage picture = session->picture.toImage();
    EXPECT_EQ(picture.size(), QSize(60, 60));
    // Half of 255 is about 128. (20, 15) is the middle of the 40 × 30 corner; (45, 15) lies to the
    // right of it and (20, 35) below it, so both are fully transparent.
    EXPECT_NEAR(qAlpha(picture.pixel(20, 15)), 128, 2);
    EXPECT_EQ(qAlpha(picture.pixel(45, 15)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(20, 35)), 0);
    EXPECT_EQ(poof->shows, 0) << "the fake ends inside the window";
}

TEST_F(Storyboard, ADragFromAnEmptyCellCarriesTheSelectedCell)
{
    makeBoard(2);
    pressAndDrag(2, kInVideo, {20, 0});
    EXPECT_EQ(session->starts, 0) << "nothing selected";
    pressCell(0, kInVideo);
    delegate.reports.clear();
    // The press on empty cell 3 leaves cell 0 selected, and the drag takes that selected cell, not
    // the one under the pointer. The report names cell 0 for that reason.
    pressAndDrag(3, kInVideo, {20, 0});
    ASSERT_EQ(session->starts, 1);
    EXPECT_EQ(delegate.reports, Reports{"initTransitionListViewPB cell 0"});
}

TEST_F(Storyboard, WhereADragEndsDecidesTheDeletion)
{
    struct Case {
        const char *what;
        QPoint end;  // from the window's top left
        bool deleted;
    };
    // Ten points above the window still counts as its title bar and thirty does not, so the strip
    // that keeps a cell ends somewhere between the two.
    const Case cases[] = {
        {"inside", {200, 150}, false},
        {"over the title bar", {200, -10}, false},
        {"above the title bar", {200, -30}, true},
        {"left of the window", {-40, 150}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        makeBoard(3);
        // Replaced in every case before the drag, since it refers to the loop's `c` and the
        // session outlives the case.
        session->script = [&](QWidget *, QMimeData *) { return window.mapToGlobal(c.end); };
        pressAndDrag(2, kInTransition, {0, 10});
        ASSERT_EQ(session->starts, 1);
        EXPECT_EQ(poof->shows, c.deleted ? 1 : 0);
        EXPECT_EQ(std::count(delegate.reports.begin(), delegate.reports.end(), "transitionDeleteSeleteView cell 2"),
                  c.deleted ? 1 : 0);
        // The drag began on the transition slot, and that selection has to survive the drag: it
        // tells whether the transition or the whole clip is meant.
        EXPECT_TRUE(cell(2)->transitionView()->selected()) << "the controller reads the slot to delete";
        EXPECT_FALSE(board->isDraging());
        reset();
    }
}

// The controller rebuilds the storyboard while it deletes: the cells of the
// drag go away inside the report.
TEST_F(Storyboard, ADeletionThatRebuildsTheStoryboardLeavesNoDanglingCell)
{
    makeBoard(3);
    struct Rebuilding : RecordingStoryboardDelegate {
        std::function<void()> then;
        void transitionDeleteSeleteView(TransitionItemView *cell) override
        {
            // Records first and rebuilds second, because the rebuild destroys the cell that the
            // report has to name.
            RecordingStoryboardDelegate::transitionDeleteSeleteView(cell);
            then();
        }
    } rebuilding;
    rebuilding.storyboard = board;
    rebuilding.then = [&] {
        clips.erase(clips.begin());
        board->initTransitionItemView(clipList());
    };
    // Just the storyboard's delegate is exchanged. The cells go on asking the fixture's delegate,
    // so the rebuilt ones still get their pictures.
    board->setDelegate(&rebuilding);
    // Sixty points above the window is well past the title bar, so the end of this drag asks for
    // the deletion.
    session->script = [&](QWidget *, QMimeData *) { return window.mapToGlobal(QPoint(200, -60)); };
    pressAndDrag(0, kInVideo, {10, 0});
    EXPECT_EQ(rebuilding.reports, (Reports{"transitionItemViewClick cell 0", "initTransitionListViewPB cell 0",
                                           "transitionDeleteSeleteView cell 0"}));
    EXPECT_EQ(board->getItemViewCount(), 2);
    // Carries out any deleteLater() still pending, so that the grab after it draws a board whose
    // old cells are really gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    (void)window.grab();
}

// ---- the reorder drop -----------------------------------------------------------------------------

TEST_F(Storyboard, TheDropIndexIsTheNearestCellBoundary)
{
    makeBoard(3);
    const std::unique_ptr<QMimeData> data = own();
    const DragAnswer enter = dragEnter(board, {20, 50}, *data);
    EXPECT_TRUE(enter.accepted);
    EXPECT_EQ(enter.action, Qt::CopyAction);
    struct Case {
        QPointF at;
        int index;
    };
    // Cell 1 spans x 120 to 220.
    const Case cases[] = {{{120 + 100.0 / 3, 50}, 1}, {{120 + 200.0 / 3, 50}, 2}, {{20, 120}, 3}, {{20, 50}, 0}};
    for (const Case &c : cases) {
        const DragAnswer move = dragMove(board, c.at, *data);
        EXPECT_TRUE(move.accepted);
        EXPECT_EQ(move.action, Qt::CopyAction);
        EXPECT_EQ(board->dragLineIndex(), c.index) << c.at.x() << "," << c.at.y();
        EXPECT_TRUE(board->isDraging());
    }
    // Over a slot, which takes only its own type, the reorder reaches the
    // storyboard at the same place: (130, 25) lies before cell 1's middle.
    EXPECT_TRUE(dragEnter(cell(1)->videoView(), {5, 5}, *data).accepted);
    // Slot to board: x = 120 + 5 + 5 = 130, y = 10 + 10 + 5 = 25. 130 is below 170, so the index
    // is 1, as if the pointer were over the board itself.
    EXPECT_TRUE(dragMove(cell(1)->videoView(), {5, 5}, *data).accepted);
    EXPECT_EQ(board->dragLineIndex(), 1);
    // A drag of anything else over the storyboard: no index, still copy.
    const std::unique_ptr<QMimeData> files = typeOnly(kFileNames);
    EXPECT_EQ(dragMove(board, {20, 50}, *files).action, Qt::CopyAction);
    // A foreign drag must clear the index left by the reorder before it, or the drop line would
    // stay at the old boundary.
    EXPECT_EQ(board->dragLineIndex(), -1);
    EXPECT_FALSE(board->isDraging());
}

TEST_F(Storyboard, ACellDroppedOnAnotherClipPositionIsExchanged)
{
    struct Case {
        const char *what;
        int dragged;
        QPointF at;
        std::string sent;  // empty: nothing
    };
    // The points give drop indices 0, 2, 1 and 3. Index 1 is the dragged cell's own place, and x
    // 340 lies right of cell 2, which ends at 330, so index 3 is behind the three clips. Neither
    // of those two is an exchange.
    const Case cases[] = {
        {"back to the start", 2, {20, 50}, "exchangeTransitionItemView 2 0"},
        {"forward before the third", 0, {230, 50}, "exchangeTransitionItemView 0 2"},
        {"on its own place", 1, {130, 50}, ""},
        {"after the last clip", 0, {340, 50}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        makeBoard(3);
        DragAnswer dropped;
        // Runs inside pressAndDrag(), while the drag is under way, so the board still knows which
        // cell is dragged when the drop arrives. The end point returned lies inside the window,
        // which keeps a deletion out of the reports.
        session->script = [&](QWidget *, QMimeData *data) {
            dragEnter(board, c.at, *data);
            dragMove(board, c.at, *data);
            dropped = drop(board, c.at, *data);
            return window.mapToGlobal(QPoint(200, 150));
        };
        pressAndDrag(c.dragged, kInVideo, {10, 0});
        ASSERT_EQ(session->starts, 1);
        EXPECT_TRUE(dropped.accepted) << "accepted also when nothing is sent";
        const auto sent = std::find_if(delegate.reports.begin(), delegate.reports.end(),
                                       [](const std::string &r) { return r.rfind("exchange", 0) == 0; });
        EXPECT_EQ(sent == delegate.reports.end() ? std::string() : *sent, c.sent);
        EXPECT_EQ(poof->shows, 0);
        reset();
    }
}

TEST_F(Storyboard, FilesDroppedOnTheStoryboardAreRefused)
{
    makeBoard(2);
    auto files = std::make_unique<QMimeData>();
    // The path is just a name; no such file is created, and the refusal does not depend on one.
    files->setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.File("clip.mp4")))});
    EXPECT_TRUE(dragEnter(board, {20, 50}, *files).accepted);
    // The hover is accepted but the release is not, so acceptance during the drag says nothing
    // about the drop.
    EXPECT_FALSE(drop(board, {20, 50}, *files).accepted);
    EXPECT_TRUE(delegate.reports.empty());
    const std::unique_ptr<QMimeData> text = typeOnly(QStringLiteral("text/plain"));
    EXPECT_FALSE(dragEnter(board, {20, 50}, *text).accepted) << "left to the widgets under it";
}

// ---- drops on the slots -------------------------------------------------------------------------

TEST_F(Storyboard, EachSlotTakesOnlyItsOwnType)
{
    makeBoard(2);
    delegate.acceptUpTo = 2;  // the clip cells and the first empty one, as the editor
    struct Case {
        const char *what;
        int cell;
        bool transitionSlot;
        QString type;
        bool accepted;  // the slot takes the drag (with the action below)
        Qt::DropAction action;
    };
    // `accepted` and `action` are separate answers. A slot that knows the type takes the event,
    // and may still answer IgnoreAction when its cell cannot use it: a transition needs a clip,
    // and cell 3 lies past acceptUpTo. A type foreign to the slot is not taken at all.
    const Case cases[] = {
        {"clip on a video slot", 1, false, kVideoType, true, Qt::CopyAction},
        {"transition on a transition slot", 1, true, kTransitionType, true, Qt::CopyAction},
        {"transition on a video slot", 1, false, kTransitionType, false, Qt::IgnoreAction},
        {"clip on a transition slot", 1, true, kVideoType, false, Qt::IgnoreAction},
        {"clip on the first empty cell", 2, false, kVideoType, true, Qt::CopyAction},
        {"transition on an empty cell", 2, true, kTransitionType, true, Qt::IgnoreAction},
        {"clip past the first empty cell", 3, false, kVideoType, true, Qt::IgnoreAction},
        {"a file, shown acceptable", 1, false, kFileNames, true, Qt::CopyAction},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both slots are EffectViews, so one path serves the whole table. Nothing is dropped,
        // which lets all cases share one board.
        EffectView *slot = c.transitionSlot ? cell(c.cell)->transitionView() : cell(c.cell)->videoView();
        const std::unique_ptr<QMimeData> data = typeOnly(c.type);
        const DragAnswer enter = dragEnter(slot, {5, 5}, *data);
        EXPECT_EQ(enter.accepted, c.accepted) << "taken by the slot, or by nothing under it";
        if (!c.accepted)
            continue;
        EXPECT_EQ(enter.action, c.action);
        const DragAnswer move = dragMove(slot, {6, 6}, *data);
        EXPECT_TRUE(move.accepted);
        EXPECT_EQ(move.action, c.action);
    }
}

TEST_F(Storyboard, ADropOnASlotIsHandedToTheController)
{
    makeBoard(2);
    pressCell(1, kInVideo);
    delegate.reports.clear();
    // The controller rebuilds inside the report, as it does after an insertion.
    delegate.onUpdate = [&] {
        addClips(1);
        board->initTransitionItemView(clipList());
    };
    // Taken before the drop and not used after it: the rebuild in onUpdate replaces the cells,
    // this one included.
    TransitionItemView *target = cell(0);
    const std::unique_ptr<QMimeData> transition = typeOnly(kTransitionType);
    dragEnter(target->transitionView(), {5, 5}, *transition);
    EXPECT_TRUE(drop(target->transitionView(), {5, 5}, *transition).accepted);
    EXPECT_EQ(delegate.reports, Reports{"updateTransitionItemView cell 0 " + kTransitionType.toStdString()});
    // Two clips and the one added inside the report. The drop has to return cleanly although its
    // own slot was replaced meanwhile.
    EXPECT_EQ(board->getItemViewCount(), 3);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    (void)window.grab();

    // Without a rebuild the slot is selected and the other one is not.
    delegate.onUpdate = nullptr;
    delegate.reports.clear();
    // Selects the video slot first, so the checks below show that the drop moves the selection to
    // the transition slot and does not merely add to it.
    pressCell(1, kInVideo);
    const std::unique_ptr<QMimeData> clip = typeOnly(kVideoType);
    dragEnter(cell(1)->transitionView(), {5, 5}, *transition);
    EXPECT_TRUE(drop(cell(1)->transitionView(), {5, 5}, *transition).accepted);
    EXPECT_TRUE(cell(1)->transitionView()->selected());
    EXPECT_FALSE(cell(1)->videoView()->selected());
    EXPECT_TRUE(cell(1)->selected());
    // The slot's drag state has to be back at 0 after the drop, or it would go on showing a drag
    // that is over.
    EXPECT_EQ(cell(1)->transitionView()->isDrag(), 0);
}

// Qt delivers a drop whatever the last move was answered: the slot asks
// again, and the transition slot of an empty cell still refuses.
TEST_F(Storyboard, ARefusedSlotRefusesTheDropToo)
{
    makeBoard(2);
    const std::unique_ptr<QMimeData> transition = typeOnly(kTransitionType);
    // Sent without an enter or move before it, so the refusal has to come from the drop handler's
    // own question.
    EXPECT_FALSE(drop(cell(2)->transitionView(), {5, 5}, *transition).accepted);
    delegate.acceptUpTo = 0;
    const std::unique_ptr<QMimeData> clip = typeOnly(kVideoType);
    EXPECT_FALSE(drop(cell(1)->videoView(), {5, 5}, *clip).accepted) << "the controller says NO";
    EXPECT_TRUE(delegate.reports.empty());
    EXPECT_FALSE(cell(2)->transitionView()->selected());
}

// The grey background's path holds its rounded rectangle twice: it is filled
// with the winding rule, which fills it once (odd-even would leave it empty).
TEST_F(Storyboard, TheCellBackgroundIsFilledGrey)
{
    makeBoard(0);
    // x 97 lies right of both slots and y 40 is at mid-height, away from the rounded corners, so
    // this pixel shows the background alone.
    const QColor margin = pixelOf(cell(0), QPoint(97, 40));
    EXPECT_EQ(margin.alpha(), 255);
    EXPECT_NEAR(margin.red(), 128, 2);
    EXPECT_EQ(margin.red(), margin.blue());
}

TEST_F(Storyboard, AFileShownAcceptableIsRefusedOnRelease)
{
    makeBoard(2);
    auto files = std::make_unique<QMimeData>();
    files->setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.File("clip.mp4")))});
    EffectView *slot = cell(0)->videoView();
    // The slot shows copy for the file while it hovers; the release refuses it, with no report and
    // no change to the selection.
    EXPECT_EQ(dragEnter(slot, {5, 5}, *files).action, Qt::CopyAction);
    EXPECT_FALSE(drop(slot, {5, 5}, *files).accepted);
    EXPECT_TRUE(delegate.reports.empty());
    EXPECT_FALSE(slot->selected());
}

// ---- the delegates' roles ---------------------------------------------------------------------------

TEST_F(Storyboard, TheCellFactoryAndTheDefaults)
{
    // A factory that makes cells of its own; null makes the storyboard make plain ones.
    struct Factory : RecordingStoryboardDelegate {
        // Counts the cells handed out, which shows that the storyboard asks once per cell.
        int made = 0;
        bool answer = true;
        TransitionItemView *initTransitionItemView() override
        {
            if (!answer)
                return nullptr;
            ++made;
            auto *cell = new TransitionItemView;
            cell->setProperty("fromFactory", true);
            return cell;
        }
    } factory;
    makeBoard(0);
    factory.storyboard = board;
    board->setDelegate(&factory);
    board->initTransitionItemView({});
    // Six calls for the six cells of the visible three by two grid. The cells made earlier by
    // makeBoard() did not come from this factory.
    EXPECT_EQ(factory.made, 6);
    EXPECT_TRUE(cell(0)->property("fromFactory").toBool());
    factory.answer = false;
    board->initTransitionItemView({});
    // A property that was never set reads as an invalid QVariant, which converts to false; this
    // marks the cell as one the storyboard made.
    EXPECT_FALSE(cell(0)->property("fromFactory").toBool());
    EXPECT_EQ(board->imageArray().size(), 6);

    // Without a cells' delegate a cell answers NO to every drag; a slot without
    // a cell answers copy.
    board->setMainDelegate(nullptr);
    // Builds cells anew after the main delegate is gone, so the one asked below has never had a
    // delegate.
    board->initTransitionItemView({});
    const std::unique_ptr<QMimeData> clip = typeOnly(kVideoType);
    EXPECT_EQ(dragEnter(cell(0)->videoView(), {5, 5}, *clip).action, Qt::IgnoreAction);
    // Lives on the stack with the window as parent. It leaves scope before the window does and
    // then removes itself from the window's children.
    EffectView loose(&window);
    loose.setDragType(kVideoType);
    loose.setGeometry(0, 250, 40, 40);
    EXPECT_EQ(dragEnter(&loose, {5, 5}, *clip).action, Qt::CopyAction);
    EXPECT_FALSE(drop(&loose, {5, 5}, *clip).accepted) << "no cell takes the drop";

    // A storyboard without a delegate reports nothing and still works.
    board->setDelegate(nullptr);
    board->setSeleteViewByIndex(0);
    board->transitionDeleteSeleteView();
    EXPECT_EQ(selectedCells(), std::vector<int>{0});
}

// ---- assistive technology ---------------------------------------------------------------------------

TEST_F(Storyboard, TheStoryboardAndItsCellsAreNamedForAssistiveTechnology)
{
    makeBoard(2);
    QAccessibleInterface *b = QAccessible::queryAccessibleInterface(board);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->role(), QAccessible::List);
    // Title and view id are the same string on this board, so name and description are expected to
    // be equal.
    EXPECT_EQ(b->text(QAccessible::Name), kBoardType);
    EXPECT_EQ(b->text(QAccessible::Description), kBoardType);
    EXPECT_EQ(board->objectName(), kBoardType);
    QAccessibleInterface *c = QAccessible::queryAccessibleInterface(cell(1));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->role(), QAccessible::ListItem);
    // The name comes a long way: addClips() names the clip, onReload copies that name to the video
    // slot's tool tip while drawing, and the cell offers the tip as its accessible name. Without
    // the grab in makeBoard() there would be no tip yet.
    EXPECT_EQ(c->text(QAccessible::Name), "clip 1") << "the clip's tool tip";
    EXPECT_FALSE(c->state().selected);
    ASSERT_NE(c->actionInterface(), nullptr);
    // Pressing through assistive technology has no pointer position; the cell answers by selecting
    // its video slot and sending one click report.
    c->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(delegate.reports, Reports{"transitionItemViewClick cell 1"}) << "the same path as a click";
    EXPECT_TRUE(c->state().selected);
    EXPECT_TRUE(cell(1)->videoView()->selected());
    QAccessibleInterface *slot = QAccessible::queryAccessibleInterface(cell(0)->transitionView());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->text(QAccessible::Description), "TransitionView");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(cell(3))->text(QAccessible::Name), "TransitionItemView")
        << "an empty cell: its component name";
}

// ---- the default skin ------------------------------------------------------------------------------

TEST_F(Storyboard, DefaultSkinScreenshot)
{
    auto descriptor = std::make_shared<TransitionViewInfo>();
    // The folder macros are string literals set by the build and are joined with the file name at
    // compile time.
    ASSERT_TRUE(descriptor->initInfo(QStringLiteral(CUTDESK_FORM_FOLDER "/TransitionListInfo.plist")));
    const QImage emptyClip(QStringLiteral(CUTDESK_RESOURCES "/a2.png"));
    const QImage emptyTransition(QStringLiteral(CUTDESK_RESOURCES "/a1.png"));
    const QImage noTransition(QStringLiteral(CUTDESK_RESOURCES "/a3.png"));
    // A missing picture would leave a null image and a blank slot in the screenshot, so the test
    // stops here instead.
    ASSERT_FALSE(emptyClip.isNull());
    ASSERT_FALSE(emptyTransition.isNull());
    ASSERT_FALSE(noTransition.isNull());
    window.setGeometry(100, 100, 560, 260);
    // Built by hand rather than with makeBoard(), which would write and use the test descriptor.
    // No show() is needed: the window is not visible yet and shows its children along with itself.
    board = new TransitionListView(QRect(0, 0, 560, 260), &window);
    board->setViewID(kBoardType);
    board->setDragType(kBoardType);
    board->setMainDelegate(&delegate);
    board->setDelegate(&delegate);
    board->setViewListInfo(descriptor);
    board->setIsEnable(true);
    delegate.storyboard = board;
    // As the controller: empty cells get a2 and a1; a clip its picture and its
    // transition's picture, or a3 without one.
    delegate.onReload = [&](TransitionItemView *cell, VRXtimeImageView *node) {
        if (!node) {
            cell->videoView()->setImageNormal(emptyClip);
            cell->transitionView()->setImageNormal(emptyTransition);
            return;
        }
        // The clip's place in the list sets its picture: numbers start at 1, and clips 0 and 2 get
        // a transition picture while 1 and 3 get the one for no transition.
        const int i = int(clipList().indexOf(node));
        cell->setTitle(QString());
        if (cell->videoView()->imageNormal().isNull())
            cell->videoView()->setImageNormal(numberedPicture(i + 1, {160, 120}, 70 * i));
        if (cell->transitionView()->imageNormal().isNull())
            cell->transitionView()->setImageNormal(i % 2 == 0 ? numberedPicture(i + 1, {44, 44}, 200) : noTransition);
        cell->videoView()->setToolTip(node->objectName());
    };
    addClips(4);
    board->initTransitionItemView(clipList());
    window.show();
    (void)window.grab();
    // Positions come from the slots' own geometry, not from the kIn points, because this skin has
    // other measures. The second press replaces the first, so cell 2 ends as the one selected
    // cell.
    pressCell(1, QPointF(cell(1)->videoView()->geometry().center()));
    pressCell(2, QPointF(cell(2)->transitionView()->geometry().center()));
    const QImage shot = window.grab().toImage();
    // TempDir() already ends with a separator, so the file name is simply appended.
    const QString path = QString::fromStdString(::testing::TempDir()) + "storyboard-default-skin.png";
    ASSERT_TRUE(shot.save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
    EXPECT_EQ(board->getItemViewCount(), 4);
    EXPECT_EQ(selectedCells(), std::vector<int>{2});
    EXPECT_TRUE(cell(2)->transitionView()->selected());
    // These figures follow from the skin's descriptor file; a change to its grid rectangle has to
    // be carried over here.
    EXPECT_EQ(cell(1)->geometry(), QRect(140, 10, 120, 84));
}

}  // namespace
