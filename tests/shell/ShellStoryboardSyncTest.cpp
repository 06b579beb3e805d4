// The storyboard's answers: drops of clips and transitions on its cells,
// reorders, removal by dragging a cell out, the drop test, a cell's drag
// payload and the slot pictures. Over the fake engine.
#include "TimelineFixture.h"

#include "EffectView.h"
#include "ImageItemView.h"
#include "MediaValueObjects.h"
#include "TableView.h"
#include "TransitionItemView.h"
#include "TransitionListView.h"
#include "VRXButton.h"
#include "VRXtimeAxisDataInfo.h"
#include "VRXtimeImageView.h"

#include <QImage>

namespace {

class ShellStoryboardSyncTest : public TimelineFixture {
protected:
    // Clips named after `names`, each `seconds` long, on the main row, and
    // the storyboard rebuilt from it.
    void placeNamed(MainController &c, const QStringList &names, double seconds = 4)
    {
        int x = 10;
        for (const QString &name : names) {
            EXPECT_TRUE(placeClip(c, name + ".mp4", seconds, x));
            x += 400;
        }
        c.reloadTransitionListView(c.timeRowData("AxisVideo"));
    }

    // The names of the main row's clips in the row's order.
    static QStringList rowNames(MainController &c)
    {
        QStringList names;
        for (VRXtimeImageView *view : c.timeRowData("AxisVideo"))
            names << view->getDataInfo()->videoInfo()->videoName.chopped(4);
        return names;
    }

    // The storyboard shows the main row cell by cell.
    static void expectCellsFollowTheRow(MainController &c)
    {
        const auto items = c.timeRowData("AxisVideo");
        for (int i = 0; i < items.size(); ++i)
            EXPECT_EQ(c.transitionListView()->imageArray().value(i)->nodeInfo(), items[i]) << "cell " << i;
    }

    // The payload of a transition template dragged out of its list.
    static void transitionPayload(MainController &c, int templateId, QMimeData &data)
    {
        auto transition = std::make_shared<TransitionInfo>();
        transition->effectID = templateId;
        templatePayload(c, 4, QVariant::fromValue(transition), data);
    }

    static TransitionItemView *cellAt(MainController &c, int index)
    {
        return c.transitionListView()->imageArray().value(index);
    }
};

// A clip dropped on cell i goes before the clip at i; on the trailing cell
// after the last.
TEST_F(ShellStoryboardSyncTest, AClipDroppedOnACellGoesBeforeItsClipOrAtTheEnd)
{
    MainController &c = startWithTimeline();
    placeNamed(c, {"a", "b"});
    const struct {
        const char *name;
        int cell;  // -1: the trailing cell
        QStringList order;
    } cases[] = {
        {"x", 0, {"x", "a", "b"}},
        {"y", 2, {"x", "a", "y", "b"}},
        {"z", -1, {"x", "a", "y", "b", "z"}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const int index = k.cell < 0 ? int(c.timeRowData("AxisVideo").size()) : k.cell;
        TransitionItemView *cell = cellAt(c, index);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(c.transitionItemViewCanAcceptDrap(cell));
        QMimeData data;
        payload(c, 1, clip(QString::fromLatin1(k.name) + ".mp4", 4), data);
        c.updateTransitionItemView(cell, &data);
        EXPECT_EQ(rowNames(c), k.order);
        expectCellsFollowTheRow(c);
        // The new clip is in the engine and its cell selected.
        VRXtimeImageView *added = c.timeRowData("AxisVideo").value(k.order.indexOf(k.name));
        ASSERT_NE(added, nullptr);
        EXPECT_GT(added->getDataInfo()->videoInfo()->itemId, 0);
        ASSERT_NE(c.transitionListView()->getSeleteView(), nullptr);
        EXPECT_EQ(c.transitionListView()->getSeleteView()->nodeInfo(), added);
    }
}

// Reordering: 0 to the trailing cell puts the clip last, 3 to 1 second.
TEST_F(ShellStoryboardSyncTest, MovingACellReordersTheMainRow)
{
    MainController &c = startWithTimeline();
    placeNamed(c, {"a", "b", "c", "d"});
    const struct {
        int from, to;
        QStringList order;
    } cases[] = {
        {0, 4, {"b", "c", "d", "a"}},
        {3, 1, {"b", "a", "c", "d"}},
        {2, 2, {"b", "a", "c", "d"}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.from << " -> " << k.to);
        fakeengine::FakeEngine::Instance().ClearCalls();
        c.exchangeTransitionItemView(c.transitionListView(), k.from, k.to);
        EXPECT_EQ(rowNames(c), k.order);
        expectCellsFollowTheRow(c);
        if (k.from == k.to)
            continue;
        // Every clip is re-timed, end to end in the new order.
        const auto items = c.timeRowData("AxisVideo");
        for (int i = 0; i < items.size(); ++i)
            EXPECT_FLOAT_EQ(items[i]->getDataInfo()->currStartTime, 4.0f * float(i)) << i;
        EXPECT_EQ(fakeengine::FakeEngine::Instance().Calls("CutEngine_SetVideoTime").size(), 4u);
    }
}

// A transition dropped on a cell goes into the engine 3 s long; dropped on
// a clip whose transition is already there, the old one goes first.
TEST_F(ShellStoryboardSyncTest, ATransitionDroppedOnACellReplacesTheOldOne)
{
    MainController &c = startWithTimeline();
    placeNamed(c, {"a", "b"}, 5);
    const auto record = c.timeRowData("AxisVideo")[0]->getDataInfo();
    int previous = 0;
    for (int templateId : {91001, 91002}) {
        SCOPED_TRACE(templateId);
        fakeengine::FakeEngine::Instance().ClearCalls();
        QMimeData data;
        transitionPayload(c, templateId, data);
        c.updateTransitionItemView(cellAt(c, 0), &data);
        std::vector<std::string> order;
        for (const auto &call : fakeengine::FakeEngine::Instance().Calls())
            if (call.name == "CutEngine_DelTranition" || call.name == "CutEngine_AddTranition")
                order.push_back(call.Str());
        std::vector<std::string> expected;
        if (previous > 0)
            expected.push_back("CutEngine_DelTranition(" + std::to_string(previous) + ")");
        expected.push_back("CutEngine_AddTranition(" + std::to_string(templateId) + ", 2000000, 5000000)");
        EXPECT_EQ(order, expected);
        EXPECT_EQ(record->transitionID, templateId);
        EXPECT_FLOAT_EQ(record->transitionTimeLen, 3.0f);
        EXPECT_GT(record->transitionInstanceID, 0);
        EXPECT_EQ(c.selecteListView(), 10);
        previous = record->transitionInstanceID;
    }
}

// The only clip dragged out of the storyboard: the engine lets it go and the
// controller returns to its empty state.
TEST_F(ShellStoryboardSyncTest, TheOnlyClipDraggedOutEmptiesTheController)
{
    MainController &c = startWithTimeline();
    placeNamed(c, {"only"});
    c.playVideoCurrentTime(2.0);
    c.transitionListView()->setSeleteViewByIndex(0);
    fakeengine::FakeEngine::Instance().ClearCalls();
    c.transitionDeleteSeleteView(cellAt(c, 0));
    EXPECT_EQ(fakeengine::FakeEngine::Instance().Calls("CutEngine_DelVideo").size(), 1u);
    EXPECT_TRUE(c.timeRowData("AxisVideo").isEmpty());
    EXPECT_EQ(c.currentTimeItemView(), nullptr);
    EXPECT_EQ(c.videoInfo(), nullptr);
    EXPECT_EQ(c.selecteListView(), 1);
    EXPECT_FLOAT_EQ(c.playheadTime(), 0.0f);
    ASSERT_NE(cellAt(c, 0), nullptr);
    EXPECT_EQ(cellAt(c, 0)->nodeInfo(), nullptr);
}

// Drops are taken on the clips' cells and the trailing cell, not beyond; a
// cell dragged out carries only the storyboard's type, which no row takes.
TEST_F(ShellStoryboardSyncTest, DropTestAndTheDragPayloadOfACell)
{
    MainController &c = startWithTimeline();
    placeNamed(c, {"a", "b"});
    const auto &cells = c.transitionListView()->imageArray();
    ASSERT_GT(cells.size(), 3);
    for (int i = 0; i < cells.size(); ++i)
        EXPECT_EQ(c.transitionItemViewCanAcceptDrap(cells[i]), i <= 2) << "cell " << i;

    QMimeData data;
    c.initTransitionListViewPB(&data, cells[0]);
    EXPECT_EQ(data.formats(), QStringList{"TransitionListView"});
    EXPECT_TRUE(data.data("TransitionListView").isEmpty());
    for (VRXtimeAxisView *row : c.timeParentView()->rows())
        EXPECT_FALSE(drop(row, data, 40)) << row->viewID().toStdString();
    EXPECT_EQ(c.timeRowData("AxisVideo").size(), 2);
}

// The slot pictures: the clip's thumbnail, "a3.png" for a clip without
// transition, "a2.png" and "a1.png" in the trailing cell.
TEST_F(ShellStoryboardSyncTest, CellsShowThumbnailsAndTheEmptySlotPictures)
{
    MainController &c = startWithTimeline();
    placeNamed(c, {"shown"});
    QImage thumbnail(40, 30, QImage::Format_RGB32);
    thumbnail.fill(Qt::red);
    const QString file = temp("shown.png");
    ASSERT_TRUE(thumbnail.save(file));
    c.timeRowData("AxisVideo")[0]->getDataInfo()->videoInfo()->imageName = file;
    const QString images = QStringLiteral(CUTDESK_PRO_APP_IMAGES "/");
    const auto same = [](const QImage &a, const QImage &b) {
        return !a.isNull() && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
    };

    TransitionItemView *clipCell = cellAt(c, 0);
    c.reloadTransitionItemView(clipCell, clipCell->nodeInfo());
    EXPECT_TRUE(same(clipCell->videoView()->imageNormal(), thumbnail));
    EXPECT_EQ(clipCell->videoView()->toolTip(), "shown.png");
    EXPECT_TRUE(clipCell->title().isEmpty());
    EXPECT_TRUE(same(clipCell->transitionView()->imageNormal(), QImage(images + "a3.png")));

    TransitionItemView *trailing = cellAt(c, 1);
    c.reloadTransitionItemView(trailing, nullptr);
    EXPECT_TRUE(same(trailing->videoView()->imageNormal(), QImage(images + "a2.png")));
    EXPECT_TRUE(same(trailing->transitionView()->imageNormal(), QImage(images + "a1.png")));
}

// A large photograph on the main row is read once, at thumbnail size, however
// often its cell is drawn again.
TEST_F(ShellStoryboardSyncTest, ALargePhotoIsReadOnceAtThumbnailSize)
{
    MainController &c = startWithTimeline();
    placeNamed(c, {"photo"});
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const QString file = temp("photo.jpg");
    ASSERT_TRUE(photo.save(file, "JPEG"));
    c.timeRowData("AxisVideo")[0]->getDataInfo()->videoInfo()->imageName = file;

    TransitionItemView *cell = cellAt(c, 0);
    c.reloadTransitionItemView(cell, cell->nodeInfo());
    const QImage first = cell->videoView()->imageNormal();
    EXPECT_EQ(first.size(), QSize(400, 300));
    c.reloadTransitionItemView(cell, cell->nodeInfo());
    EXPECT_EQ(cell->videoView()->imageNormal().cacheKey(), first.cacheKey());
}

// A click on a clip's cell makes its clip current and opens its panels; on
// its transition slot the transition code 10 plays from before the
// transition; the trailing cell opens nothing.
TEST_F(ShellStoryboardSyncTest, AClickedCellOpensItsClip)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    placeNamed(c, {"a", "b"});
    const auto items = c.timeRowData("AxisVideo");
    c.didSelectTableView(c.mediaList(1));
    ASSERT_EQ(c.currentTimeItemView(), nullptr);

    c.transitionListView()->setSeleteViewByIndex(1);
    EXPECT_EQ(c.currentTimeItemView(), items[1]);
    EXPECT_EQ(c.videoInfo(), items[1]->getDataInfo()->videoInfo());
    EXPECT_EQ(c.selecteListView(), 0);
    EXPECT_FALSE(w.settingsButton->isHidden());
    EXPECT_FALSE(w.transitionButton->isHidden());
    EXPECT_TRUE(w.cutButton1->isHidden());
    EXPECT_TRUE(w.undoButton->isHidden());

    TransitionItemView *first = cellAt(c, 0);
    first->videoView()->setSelected(false);
    first->transitionView()->setSelected(true);
    c.transitionItemViewClick(c.transitionListView(), first);
    EXPECT_EQ(c.currentTimeItemView(), items[0]);
    EXPECT_EQ(c.selecteListView(), 10);

    c.transitionItemViewClick(c.transitionListView(), cellAt(c, 2));
    EXPECT_EQ(c.currentTimeItemView(), nullptr);
}

// In the storyboard view the delete button deletes the selected cell's clip
// through the storyboard; the last one hides the delete button.
TEST_F(ShellStoryboardSyncTest, TheDeleteButtonInTheStoryboardViewDeletesTheSelectedCell)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    placeNamed(c, {"a", "b"});
    w.timeAxisButton->setChecked(false);
    w.videoTransitionButton->setCheckable(true);
    w.videoTransitionButton->setChecked(true);
    const struct {
        int index;
        QStringList left;
    } cases[] = {{0, {"b"}}, {0, {}}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.left.join(",").toStdString());
        c.transitionListView()->setSeleteViewByIndex(k.index);
        fakeengine::FakeEngine::Instance().ClearCalls();
        c.deleteItemViewButtonClick();
        EXPECT_EQ(fakeengine::FakeEngine::Instance().Calls("CutEngine_DelVideo").size(), 1u);
        EXPECT_EQ(rowNames(c), k.left);
        expectCellsFollowTheRow(c);
        EXPECT_TRUE(w.undoButton->isHidden());
        EXPECT_TRUE(w.cutButton1->isHidden());
        EXPECT_EQ(w.deleteItemViewButton->isHidden(), k.left.isEmpty());
    }
    EXPECT_EQ(c.currentTimeItemView(), nullptr);
    EXPECT_EQ(c.selecteListView(), 1);
}

}  // namespace
