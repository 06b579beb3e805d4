// The media lists offscreen: layout through the list, appending, deleting
// (cells released later), selection, presses and buttons of the cells, hover
// and the overlay, the check box, the background, drags out through a fake
// session (start distance, where a drag ends, the drag picture), drops of
// files and of the list's own cells, names for assistive technology, and a
// screenshot of the default skin.
#include <gtest/gtest.h>

#include "CheckView.h"
#include "DescriptorValues.h"
#include "ImageInfo.h"
#include "ItemTextField.h"
#include "MediaListFixture.h"
#include "MediaValueObjects.h"
#include "SettingsFile.h"
#include "TableItemView.h"
#include "TableView.h"
#include "VRXButton.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPainter>
#include <QTest>
#include <QUrl>

#include <cstdio>

namespace {

using namespace medialisttest;

const QString kVideoType = QStringLiteral("VRXtime_Video_pbtype");

QVariantMap baseDescriptor()
{
    return {{"itemViewFrame", "{{10, 10}, {100, 80}}"},
            {"fameImageRect", "{{0, 0}, {100, 60}}"},
            {"textFieldFrame1", "{{0, 62}, {100, 16}}"},
            {"textFieldFrame2", "{{0, 0}, {50, 10}}"},
            {"itemViewMoveImage", "move.png"},
            {"itemViewHightImage", "high.png"},
            {"button2Frame", "{{2, 2}, {16, 16}}"},
            {"preButtonFrame", "{{20, 2}, {16, 16}}"},
            {"nextButtonFrame", "{{40, 2}, {16, 16}}"},
            {"deleteButtonFrame", "{{80, 2}, {16, 16}}"},
            {"checkBoxFrame", "{{2, 40}, {16, 16}}"},
            {"checkBoxImage", "ticked.png"},
            {"checkedBoxImage", "unticked.png"},
            {"addButtonFrame", "{{25, 15}, {50, 50}}"},
            {"textColor", "FFFFFF"}};
}

const QColor kMove(0, 200, 0), kHigh(200, 200, 0), kTicked(200, 0, 0), kUnticked(0, 0, 200), kThumb(90, 90, 90);

class MediaList : public ::testing::Test {
protected:
    MediaList()
    {
        writeImage(dir.File("move.png"), {100, 80}, kMove);
        writeImage(dir.File("high.png"), {100, 80}, kHigh);
        writeImage(dir.File("ticked.png"), {16, 16}, kTicked);
        writeImage(dir.File("unticked.png"), {16, 16}, kUnticked);
        SettingsFile::setResourceFolder(QStringLiteral(CUTDESK_RESOURCES));
        window.setGeometry(100, 100, 400, 300);
    }

    // A list as the editor configures it, inside the window.
    TableView *makeList(const QVariantMap &entries, QSize size = {400, 300},
                        const QString &viewID = QStringLiteral("VideoTableView"), bool expand = false)
    {
        writePlist(dir.File("ListInfo.plist"), entries);
        auto descriptor = std::make_shared<ItemDefaultInfo>();
        descriptor->setResourcePath(QString::fromStdString(dir.path()));
        descriptor->initInfo(QStringLiteral("ListInfo"));
        info = descriptor;
        list = new TableView(QRect(QPoint(0, 0), size), &window);
        list->setImmediateFrames(true);
        list->setDragSession(session);
        list->setPoofEffect(poof);
        list->setDragType(kVideoType);
        list->setDelegate(&delegate);
        list->setNodeRect(descriptorRect());
        list->setDefaultInfo(info);
        list->setBgColor(info->bgColor);
        list->setBgImage(info->bgImage);
        list->setIsExpandWidth(expand);
        list->setViewID(viewID);
        list->initAddView();
        list->show();
        window.show();
        return list;
    }
    QRectF descriptorRect() const { return descriptorvalues::rectFromText(info->itemViewFrame); }
    // Appends `count` entries with grey thumbnails and titles "clip <i>".
    void addEntries(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto node = std::make_shared<AudioInfo>();
            const int index = int(delegate.nodes.size());
            delegate.nodes.push_back(node);
            delegate.thumbnails.push_back(plainImage({100, 60}, kThumb));
            delegate.titles.push_back(QStringLiteral("clip %1").arg(index));
            list->addItemView(node);
        }
        // The owner hands out thumbnails and titles while the cells draw.
        (void)window.grab();
    }
    TableItemView *cell(int i) const { return list->subViewArray().at(i); }
    QRect cellFrame(int i) const { return cell(i)->geometry(); }

    TestApplication<QApplication> app;
    testsupport::TempDir dir;
    QWidget window;
    RecordingTableDelegate delegate;
    std::shared_ptr<FakeDragSession> session = std::make_shared<FakeDragSession>();
    std::shared_ptr<CountingPoof> poof = std::make_shared<CountingPoof>();
    std::shared_ptr<ItemDefaultInfo> info;
    TableView *list = nullptr;
};

using Reports = std::vector<std::string>;

// ---- layout -----------------------------------------------------------------------------

TEST_F(MediaList, CellsLieInRowsWithAddFilesLastAndUncounted)
{
    makeList(baseDescriptor());
    EXPECT_EQ(list->getItemCount(), 0);
    addEntries(7);
    ASSERT_EQ(list->subViewArray().size(), 8);
    EXPECT_EQ(list->getItemCount(), 7);
    EXPECT_EQ(list->subViewArray().last(), list->addItemViewCell());
    const int xs[] = {10, 130, 250};
    const int ys[] = {10, 100, 190};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(cellFrame(i), QRect(xs[i % 3], ys[i / 3], 100, 80)) << i;
    // Row 2 needs a taller list: it grew by a row's pitch.
    EXPECT_EQ(list->size(), QSize(400, 300));
    addEntries(2);
    EXPECT_EQ(list->size(), QSize(400, 390));
    EXPECT_EQ(list->subViewArray().last(), list->addItemViewCell());
}

TEST_F(MediaList, AListNarrowerThanAPitchHasOneColumn)
{
    makeList(baseDescriptor(), {100, 300});
    addEntries(2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cellFrame(i).topLeft(), QPoint(10, 10 + 90 * i)) << i;
}

TEST_F(MediaList, ThreeCellsLeftAfterADeletionKeepOneSpareRow)
{
    for (int first : {150, 300}) {
        SCOPED_TRACE(first);
        makeList(baseDescriptor(), {400, first});
        addEntries(3);
        list->deleteSeleteView(cell(0));
        ASSERT_EQ(list->subViewArray().size(), 3);
        EXPECT_EQ(list->height(), std::max(190, first));
        EXPECT_EQ(cellFrame(0).topLeft(), QPoint(10, 10)) << "the cells after it moved up";
        delete list;
        delegate = RecordingTableDelegate();
    }
}

TEST_F(MediaList, ExpandWidthGrowsToTheRight)
{
    makeList(baseDescriptor(), {300, 100}, QStringLiteral("VideoTableView"), true);
    addEntries(1);
    EXPECT_EQ(list->size(), QSize(410, 85));
    EXPECT_EQ(cellFrame(1).topLeft(), QPoint(130, 10)) << "\"Add Files\" after the entry";
}

TEST_F(MediaList, DeletedCellsAreReleasedATenthOfASecondLater)
{
    makeList(baseDescriptor());
    addEntries(3);
    list->setSeleteView(cell(1));
    QPointer<TableItemView> removed = cell(1);
    delegate.reports.clear();
    list->deleteSeleteView();
    EXPECT_EQ(delegate.reports, Reports{"tableViewDeleteSeleteView 1"});
    ASSERT_FALSE(removed.isNull()) << "still alive when the delegate hears of it";
    EXPECT_EQ(removed->parentWidget(), nullptr);
    EXPECT_FALSE(list->subViewArray().contains(removed.data()));
    EXPECT_EQ(list->getSeleteView(), nullptr);
    EXPECT_EQ(list->getItemCount(), 2);
    EXPECT_EQ(cellFrame(1).topLeft(), QPoint(130, 10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return removed.isNull(); }, testsupport::kHangMs));
}

TEST_F(MediaList, AddFilesIsNeverDeleted)
{
    makeList(baseDescriptor());
    addEntries(2);
    list->setSeleteView(list->addItemViewCell());
    delegate.reports.clear();
    list->deleteSeleteView();
    list->deleteSeleteView(nullptr);
    EXPECT_EQ(list->subViewArray().size(), 3);
    EXPECT_TRUE(delegate.reports.empty());
}

TEST_F(MediaList, DeleteAllGivesTheFirstSizeAndANewAddFilesCell)
{
    makeList(baseDescriptor(), {400, 200});
    addEntries(7);
    ASSERT_GT(list->height(), 200);
    QPointer<TableItemView> oldAdd = list->addItemViewCell();
    delegate.reports.clear();
    list->deleteAllView();
    EXPECT_EQ(list->size(), QSize(400, 200));
    ASSERT_EQ(list->subViewArray().size(), 1);
    EXPECT_NE(list->subViewArray().first(), oldAdd.data());
    EXPECT_EQ(list->getItemCount(), 0);
    EXPECT_TRUE(delegate.reports.empty()) << "the delegate is not told";
}

TEST_F(MediaList, AMissingDescriptorLaysOutWithoutACrash)
{
    auto empty = std::make_shared<ItemDefaultInfo>();
    empty->setResourcePath(QString::fromStdString(dir.path()));
    EXPECT_FALSE(empty->initInfo(QStringLiteral("Nothing")));
    list = new TableView(QRect(0, 0, 300, 200), &window);
    list->setImmediateFrames(true);
    list->setDefaultInfo(empty);
    list->setNodeRect(QRectF());
    list->setDelegate(&delegate);
    list->setViewID(QStringLiteral("VideoTableView"));
    list->initAddView();
    window.show();
    for (int i = 0; i < 3; ++i)
        list->addItemView(std::make_shared<AudioInfo>());
    EXPECT_EQ(list->getItemCount(), 3);
    EXPECT_EQ(cellFrame(0), QRect(0, 0, 0, 0));
    EXPECT_EQ(list->size(), QSize(300, 200));
    list->setSeleteView(cell(0));
    press(cell(0), {0, 0});
    dragTo(cell(0), {20, 20});
    list->deleteSeleteView();
    EXPECT_EQ(list->getItemCount(), 2);
    EXPECT_FALSE(window.grab().isNull());
}

// ---- selection and presses ----------------------------------------------------------------

TEST_F(MediaList, SelectingOneCellDeselectsTheOthers)
{
    makeList(baseDescriptor());
    addEntries(2);
    list->setSeleteView(cell(0));
    list->setSeleteView(cell(1));
    EXPECT_FALSE(cell(0)->isSelect());
    EXPECT_TRUE(cell(1)->isSelect());
    EXPECT_EQ(list->getSeleteView(), cell(1));
    EXPECT_EQ(delegate.reports, (Reports{"selectViewChanged 0", "selectViewChanged 1"}));
    TableItemView stranger;
    list->setSeleteView(&stranger);
    EXPECT_EQ(list->getSeleteView(), nullptr) << "a cell of no list only deselects";
}

TEST_F(MediaList, APressReportsBeforeTheSelectionChanges)
{
    makeList(baseDescriptor());
    addEntries(2);
    press(cell(0), {50, 70});
    EXPECT_EQ(delegate.reports, (Reports{"selectTableListItem 0", "selectViewChanged 0"}));
    delegate.reports.clear();
    mouse(cell(0), QEvent::MouseButtonDblClick, {50, 70});
    EXPECT_EQ(delegate.reports,
              (Reports{"selectTableListItem 0", "selectViewChanged 0", "doubleClickInView VideoTableView"}));
    delegate.reports.clear();
    press(cell(1), {50, 70}, Qt::RightButton);
    EXPECT_EQ(delegate.reports, (Reports{"tableViewRightMouseDownClick VideoTableView", "selectViewChanged 1",
                                         "tableViewRightMouseDownClick 1"}));
    delegate.reports.clear();
    press(list, {390, 290}, Qt::RightButton);
    EXPECT_EQ(delegate.reports, Reports{"tableViewRightMouseDownClick VideoTableView"});
}

TEST_F(MediaList, CustomButtonsReportFirstMoveButtonsSelectFirst)
{
    makeList(baseDescriptor());
    addEntries(3);
    ASSERT_TRUE(cell(0)->button2() && cell(1)->preButton() && cell(2)->nextButton());
    cell(0)->button2()->click();
    EXPECT_EQ(delegate.reports, (Reports{"tableItemViewButtonClick 0 2", "selectViewChanged 0"}));
    delegate.reports.clear();
    cell(1)->preButton()->click();
    EXPECT_EQ(delegate.reports, (Reports{"selectViewChanged 1", "preButtonClick 1"}));
    delegate.reports.clear();
    cell(2)->nextButton()->click();
    EXPECT_EQ(delegate.reports, (Reports{"selectViewChanged 2", "nextButtonClick 2"}));
    delegate.reports.clear();
    cell(0)->deleteButton()->click();
    EXPECT_EQ(delegate.reports, Reports{"tableViewDeleteSeleteView 0"}) << "the delete button does not select";
    delegate.reports.clear();
    list->addItemViewCell()->addButton()->click();
    EXPECT_EQ(delegate.reports, Reports{"tableItemViewAddButtonClick add"});
}

TEST_F(MediaList, ControlsComeFromPositiveFramesOnly)
{
    QVariantMap entries = baseDescriptor();
    entries["button2Frame"] = "{{2, 2}, {0, 16}}";
    entries.remove("addButtonFrame");
    makeList(entries);
    addEntries(1);
    EXPECT_EQ(cell(0)->button1(), nullptr) << "absent";
    EXPECT_EQ(cell(0)->button2(), nullptr) << "zero width";
    ASSERT_NE(cell(0)->deleteButton(), nullptr);
    EXPECT_EQ(cell(0)->deleteButton()->toolTip(), "Delete file");
    EXPECT_EQ(cell(0)->preButton()->toolTip(), "Move up");
    EXPECT_EQ(cell(0)->nextButton()->toolTip(), "Move down");
    ASSERT_NE(cell(0)->textField1(), nullptr);
    EXPECT_FALSE(cell(0)->textField1()->isHidden());
    EXPECT_TRUE(cell(0)->textField2()->isHidden());
    EXPECT_EQ(cell(0)->textField3(), nullptr);
    TableItemView *add = list->addItemViewCell();
    ASSERT_NE(add->addButton(), nullptr) << "no \"addButtonFrame\" still gives the button";
    EXPECT_EQ(add->addButton()->size(), QSize(0, 0));
    EXPECT_EQ(add->textField1()->text(), "Add Files");
    EXPECT_TRUE(add->textField1()->isHidden());
    EXPECT_EQ(add->nodeInfo(), nullptr);
}

// ---- drawing and hover ----------------------------------------------------------------------

void hover(QWidget *widget, bool in)
{
    if (in) {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(widget, &event);
    } else {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(widget, &event);
    }
}

TEST_F(MediaList, TheHoverOverlayAndTheButtons)
{
    struct Case {
        const char *what;
        bool addCell, label, selected, hovered;
        QColor at5;  // the colour at (5, 25) of the cell
        bool buttons;
    };
    const Case cases[] = {
        {"regular, hovered", false, true, false, true, kMove, true},
        {"regular, neither", false, true, false, false, kThumb, false},
        {"regular, selected", false, true, true, false, kThumb, true},
        {"regular, selected and hovered", false, true, true, true, kThumb, true},
        {"Add Files with its label, hovered", true, true, false, true, QColor(), false},
        {"Add Files without a label, hovered", true, false, false, true, kMove, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QVariantMap entries = baseDescriptor();
        if (!c.label)
            entries.remove("textFieldFrame1");
        makeList(entries);
        addEntries(1);
        TableItemView *target = c.addCell ? list->addItemViewCell() : cell(0);
        if (c.selected)
            list->setSeleteView(target);
        hover(target, c.hovered);
        EXPECT_EQ(target->isMoveClick(), c.hovered);
        const QColor seen = pixelOf(target, {5, 25});
        if (c.at5.isValid())
            EXPECT_EQ(seen, c.at5);
        else
            EXPECT_NE(seen, kMove);
        if (!c.addCell) {
            EXPECT_EQ(!target->deleteButton()->isHidden(), c.buttons);
            EXPECT_EQ(!target->button2()->isHidden(), c.buttons);
        }
        if (c.selected && !c.hovered) {
            EXPECT_EQ(pixelOf(target, {3, 75}).rgb() & 0xFFFFFF, kHigh.rgb() & 0xFFFFFF)
                << "the highlight image under the title";
        }
        hover(target, false);
        EXPECT_FALSE(target->isMoveClick());
        delete list;
        delegate = RecordingTableDelegate();
    }
}

TEST_F(MediaList, LosingTheHoverOfATallListClearsEveryHover)
{
    makeList(baseDescriptor(), {400, 200});
    addEntries(2);
    hover(cell(0), true);
    cell(1)->setIsMoveClick(true);
    hover(cell(0), false);
    EXPECT_TRUE(cell(1)->isMoveClick()) << "a list of its first height keeps the others";
    addEntries(6);
    ASSERT_GT(list->height(), 200 + 80);
    cell(1)->setIsMoveClick(true);
    hover(cell(0), true);
    hover(cell(0), false);
    EXPECT_FALSE(cell(1)->isMoveClick());
}

TEST_F(MediaList, TheCheckBoxStartsUntickedShowingCheckedBoxImage)
{
    makeList(baseDescriptor());
    addEntries(1);
    CheckView *box = cell(0)->checkView();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(cell(0)->getCheckedItem());
    EXPECT_EQ(pixelOf(box, {8, 8}), kUnticked);
    delegate.reports.clear();
    press(box, {8, 8});
    EXPECT_EQ(delegate.reports, (Reports{"selectTableListItem 0", "selectViewChanged 0"}))
        << "the press is the cell's first";
    EXPECT_TRUE(cell(0)->getCheckedItem());
    EXPECT_EQ(pixelOf(box, {8, 8}), kTicked);
}

TEST_F(MediaList, TheBackgroundImageTilesTheTopRowAndTheLeftColumn)
{
    writeImage(dir.File("bg.png"), {30, 20}, Qt::red);
    QVariantMap entries = baseDescriptor();
    entries["bgImage"] = "bg.png";
    entries["bgColor"] = "0000FF";
    makeList(entries);
    list->deleteAllView();
    list->addItemViewCell()->hide();
    const QImage shot = list->grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(395, 5), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(5, 295), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(200, 150), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(200, 150), QColor(Qt::blue)) << "no colour under an image";
    list->setBgImage(QImage());
    EXPECT_EQ(list->grab().toImage().pixelColor(200, 150), QColor(Qt::blue));
}

// ---- drag out -----------------------------------------------------------------------------------

// Presses cell `i` at (50, 30) and drags it by (dx, dy).
void pressAndDrag(TableItemView *cell, QPointF by)
{
    mouse(cell, QEvent::MouseButtonPress, {50, 30});
    dragTo(cell, QPointF(50, 30) + by);
}

TEST_F(MediaList, ADragStartsAfterFivePoints)
{
    makeList(baseDescriptor());
    addEntries(2);
    delegate.dragFormat = kVideoType;
    pressAndDrag(cell(1), {4.9, 4.9});
    EXPECT_EQ(session->starts, 0);
    dragTo(cell(1), {55, 30});
    ASSERT_EQ(session->starts, 1);
    EXPECT_EQ(session->hotSpot, QPoint(50, 30));
    ASSERT_TRUE(session->data);
    EXPECT_EQ(session->data->formats(), QStringList{kVideoType}) << "only what the delegate wrote";
    EXPECT_NE(std::find(delegate.reports.begin(), delegate.reports.end(), "initTableViewPB 1"),
              delegate.reports.end());
    EXPECT_EQ(poof->shows, 0) << "the fake ends inside the window";
    EXPECT_EQ(list->getItemCount(), 2);
    pressAndDrag(cell(0), {0, 5});
    EXPECT_EQ(session->starts, 2) << "five points down";
}

TEST_F(MediaList, AListOfOnlyAddFilesStartsNoDrag)
{
    makeList(baseDescriptor());
    pressAndDrag(list->addItemViewCell(), {20, 20});
    EXPECT_EQ(session->starts, 0);
}

TEST_F(MediaList, WhereADragEndsDecidesTheDeletion)
{
    struct Case {
        const char *what;
        QPoint end;  // from the window's top left
        bool enter, move;
        bool poof, deleted;
    };
    const Case cases[] = {
        {"inside", {200, 150}, true, true, false, false},
        {"over the title bar", {200, -10}, true, true, false, false},
        {"above the title bar", {200, -30}, true, true, true, true},
        {"right of the window", {450, 150}, true, true, true, true},
        {"outside, the enter only", {450, 150}, true, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        makeList(baseDescriptor());
        addEntries(2);
        delegate.dragFormat = kVideoType;
        poof->shows = 0;
        session->script = [&](QWidget *, QMimeData *data) {
            if (c.enter)
                dragEnter(list, {60, 40}, *data);
            if (c.move)
                dragMove(list, {70, 40}, *data);
            return window.mapToGlobal(c.end);
        };
        pressAndDrag(cell(0), {10, 0});
        ASSERT_EQ(session->starts, 1);
        session->starts = 0;
        EXPECT_EQ(poof->shows, c.poof ? 1 : 0);
        if (c.poof) {
            EXPECT_EQ(poof->at, window.mapToGlobal(c.end));
        }
        EXPECT_EQ(list->getItemCount(), c.deleted ? 1 : 2);
        EXPECT_EQ(std::count(delegate.reports.begin(), delegate.reports.end(), "tableViewDeleteSeleteView 0"),
                  c.deleted ? 1 : 0);
        delete list;
        delegate = RecordingTableDelegate();
        delegate.reports.clear();
    }
}

// The drag picture's contents, from the top left, and where it turns transparent.
int opaqueWidth(const QPixmap &picture, int y)
{
    const QImage image = picture.toImage();
    int x = 0;
    while (x < image.width() && qAlpha(image.pixel(x, y)) > 0)
        ++x;
    return x;
}

TEST_F(MediaList, TheDragPictureIsHalfOpaqueAtItsSize)
{
    const QSize music = QImage(QStringLiteral(CUTDESK_RESOURCES "/music.png")).size();
    ASSERT_EQ(music, QSize(64, 64)) << "the Pro editor's music.png";
    struct Case {
        const char *what;
        const char *viewID;
        const char *dragSize;
        QSize picture;
        int width;  // of its contents
    };
    const Case cases[] = {
        {"a video: the cell's size", "VideoTableView", nullptr, {100, 60}, 100},
        {"a sound: music.png's size", "AudioTableView", nullptr, {100, 60}, 64},
        {"a sound with a drag size", "AudioTableView", "{40, 30}", {100, 60}, 40},
        {"a broken drag size", "VideoTableView", "{0, 30}", {100, 60}, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QVariantMap entries = baseDescriptor();
        if (c.dragSize)
            entries["dragSize"] = c.dragSize;
        makeList(entries, {400, 300}, QString::fromLatin1(c.viewID));
        addEntries(1);
        pressAndDrag(cell(0), {0, 5});
        ASSERT_EQ(session->starts, 1);
        session->starts = 0;
        EXPECT_EQ(session->picture.size(), c.picture);
        EXPECT_EQ(opaqueWidth(session->picture, 5), c.width);
        EXPECT_NEAR(qAlpha(session->picture.toImage().pixel(2, 2)), 128, 2);
        delete list;
        delegate = RecordingTableDelegate();
    }
}

TEST_F(MediaList, ThePictureListDragsItsNodesPicture)
{
    makeList(baseDescriptor(), {400, 300}, QStringLiteral("ImageTableView"));
    auto picture = std::make_shared<ImageInfo>();
    picture->image = plainImage({50, 40}, Qt::blue);
    delegate.nodes.push_back(picture);
    delegate.thumbnails.push_back(plainImage({100, 60}, Qt::red));
    list->addItemView(picture);
    (void)window.grab();  // the thumbnail is set while the cell draws
    ASSERT_FALSE(cell(0)->tableImageView().isNull());
    pressAndDrag(cell(0), {8, 0});
    ASSERT_EQ(session->starts, 1);
    EXPECT_EQ(session->picture.size(), QSize(50, 40));
    const QColor seen = session->picture.toImage().pixelColor(10, 10);
    EXPECT_NEAR(seen.blue(), 255, 2);
    EXPECT_EQ(seen.red(), 0);
    EXPECT_NEAR(seen.alpha(), 128, 2);
    // A node that is no picture gives none, and no drag.
    list->addItemView(std::make_shared<AudioInfo>());
    pressAndDrag(cell(1), {8, 0});
    EXPECT_EQ(session->starts, 1);
}

// ---- drops -------------------------------------------------------------------------------------------

TEST_F(MediaList, DroppedFilesGiveTheirLocalPaths)
{
    makeList(baseDescriptor());
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/media/a b.mp4"), QUrl("https://example.org/c.mp4"),
                   QUrl::fromLocalFile("/media/d.png")});
    const DragAnswer enter = dragEnter(list, {200, 200}, files);
    EXPECT_TRUE(enter.accepted);
    EXPECT_EQ(enter.action, Qt::CopyAction);
    EXPECT_TRUE(dragMove(list, {200, 200}, files).accepted);
    EXPECT_EQ(list->dragLineIndex(), -1);
    EXPECT_TRUE(drop(list, {200, 200}, files).accepted);
    EXPECT_EQ(delegate.reports, Reports{"addTableItemViewByPb VideoTableView"});
    EXPECT_EQ(delegate.droppedPaths, QStringList({"/media/a b.mp4", "/media/d.png"}));
}

TEST_F(MediaList, AnEmptyFileListSendsNothingAndIsTaken)
{
    makeList(baseDescriptor());
    const std::unique_ptr<QMimeData> none = typeOnly(TableView::kFileNamesType);
    EXPECT_TRUE(dragEnter(list, {200, 200}, *none).accepted);
    EXPECT_TRUE(drop(list, {200, 200}, *none).accepted);
    EXPECT_TRUE(delegate.reports.empty());
}

TEST_F(MediaList, TheListsOwnCellsDroppedBackChangeNothing)
{
    makeList(baseDescriptor());
    addEntries(2);
    delegate.reports.clear();
    const std::unique_ptr<QMimeData> own = typeOnly(kVideoType);
    const DragAnswer enter = dragEnter(list, {60, 40}, *own);
    EXPECT_TRUE(enter.accepted) << "taken, so that the moves come";
    EXPECT_EQ(enter.action, Qt::IgnoreAction);
    EXPECT_EQ(list->dragLineIndex(), -1);
    EXPECT_TRUE(dragMove(list, {70, 40}, *own).accepted);
    EXPECT_EQ(list->dragLineIndex(), 0);
    EXPECT_TRUE(drop(list, {70, 40}, *own).accepted);
    EXPECT_EQ(list->getItemCount(), 2);
    EXPECT_EQ(cellFrame(0).topLeft(), QPoint(10, 10));
    EXPECT_TRUE(delegate.reports.empty());
    // Other drags are left to the widgets under the list.
    const std::unique_ptr<QMimeData> text = typeOnly(QStringLiteral("text/plain"));
    EXPECT_FALSE(dragEnter(list, {60, 40}, *text).accepted);
    EXPECT_EQ(list->dragLineIndex(), -1);
}

// ---- assistive technology ------------------------------------------------------------------------------

TEST_F(MediaList, ListsAndCellsAreNamedForAssistiveTechnology)
{
    makeList(baseDescriptor());
    addEntries(1);
    (void)window.grab();  // the titles are set while the cells draw
    QAccessibleInterface *l = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->role(), QAccessible::List);
    EXPECT_EQ(l->text(QAccessible::Name), "VideoTableView");
    EXPECT_EQ(l->text(QAccessible::Description), "VideoTableView");
    EXPECT_EQ(list->objectName(), "VideoTableView");
    QAccessibleInterface *c = QAccessible::queryAccessibleInterface(cell(0));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->role(), QAccessible::ListItem);
    EXPECT_EQ(c->text(QAccessible::Name), "clip 0");
    EXPECT_FALSE(c->state().selected);
    ASSERT_NE(c->actionInterface(), nullptr);
    c->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(delegate.reports, (Reports{"selectTableListItem 0", "selectViewChanged 0"}))
        << "the same path as a click";
    EXPECT_TRUE(c->state().selected);
    QAccessibleInterface *add = QAccessible::queryAccessibleInterface(list->addItemViewCell());
    EXPECT_EQ(add->text(QAccessible::Name), "Add Files");
    QAccessibleInterface *addButton = QAccessible::queryAccessibleInterface(list->addItemViewCell()->addButton());
    EXPECT_EQ(addButton->role(), QAccessible::PushButton);
    EXPECT_EQ(addButton->text(QAccessible::Name), "Add Files");
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(cell(0)->checkView());
    EXPECT_EQ(box->role(), QAccessible::CheckBox);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(cell(0)->deleteButton())->text(QAccessible::Name), "Delete file");
}

// ---- the default skin ------------------------------------------------------------------------------------

// A thumbnail of a test picture.
QImage thumbnail(int n, QSize size)
{
    return numberedPicture(n, size, n * 70);
}

TEST_F(MediaList, DefaultSkinScreenshot)
{
    const QString form = QStringLiteral(CUTDESK_FORM_FOLDER);
    auto descriptor = std::make_shared<ItemDefaultInfo>();
    descriptor->setResourcePath(form);
    ASSERT_TRUE(descriptor->initInfo(QStringLiteral("VideoListInfo")));
    window.setGeometry(100, 100, 520, 260);
    list = new TableView(QRect(0, 0, 520, 260), &window);
    list->setImmediateFrames(true);
    list->setDragType(kVideoType);
    list->setDelegate(&delegate);
    list->setNodeRect(descriptorvalues::rectFromText(descriptor->itemViewFrame));
    list->setDefaultInfo(descriptor);
    list->setBgColor(descriptor->bgColor);
    list->setBgImage(descriptor->bgImage);
    list->setViewID(QStringLiteral("VideoTableView"));
    list->initAddView();
    const char *names[] = {"Beach at dawn.mp4", "Interview with a very long file name.mov", "Skyline.mkv"};
    for (int i = 0; i < 3; ++i) {
        auto node = std::make_shared<AudioInfo>();
        delegate.nodes.push_back(node);
        delegate.thumbnails.push_back(thumbnail(i + 1, {160, 100}));
        delegate.titles.push_back(QString::fromLatin1(names[i]));
        list->addItemView(node);
    }
    // As the controller does once the list holds entries.
    list->setBgImage(QImage(QStringLiteral(CUTDESK_RESOURCES "/VideoBgImage2.png")));
    window.show();
    list->setSeleteView(cell(1));
    hover(cell(2), true);
    const QImage shot = window.grab().toImage();
    const QString path = QString::fromStdString(::testing::TempDir()) + "medialist-default-skin.png";
    ASSERT_TRUE(shot.save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
    EXPECT_FALSE(cell(1)->deleteButton()->isHidden());
    EXPECT_FALSE(cell(2)->deleteButton()->isHidden());
    EXPECT_TRUE(cell(0)->deleteButton()->isHidden());
    EXPECT_EQ(cellFrame(3), QRect(8 + 3 * 128, 8, 112, 96)) << "\"Add Files\" after the three";
}

}  // namespace
