// The lists' wiring: the record a drag out of each list carries, the clip's
// effect list kept in step with its reorders, and imported files showing as
// cells of their list.
#include "ShellFixture.h"

#include "FakeEngine.h"
#include "ImageInfo.h"
#include "ImageItemView.h"
#include "MainFormAction.h"
#include "VRXButton.h"
#include "TableItemView.h"
#include "TableView.h"
#include "TextInfo.h"
#include "VRXViewList.h"
#include "VRXtimeAxisDataInfo.h"
#include "VideoInfo.h"

#include <QImage>
#include <QMimeData>

namespace {

using ShellListsTest = ShellFixture;

QImage picture(QColor colour)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST_F(ShellListsTest, EachListsDragCarriesTheRecordOfItsKind)
{
    MainController &c = start();
    const QString thumbnail = temp("clip20261213.bmp");
    ASSERT_TRUE(picture(Qt::red).save(thumbnail));

    auto clip = std::make_shared<VideoInfo>();
    clip->videoName = "clip.mp4";
    clip->videoPath = temp("clip.mp4");
    clip->videoTime = 6.5;
    clip->imageName = thumbnail;
    auto sound = std::make_shared<VideoInfo>();
    sound->videoName = "tone.wav";
    sound->audioInfo->audioName = "tone.wav";
    sound->audioInfo->audioTime = 2.25;
    sound->videoTime = 2.25;
    auto still = std::make_shared<ImageInfo>();
    still->imageName = "wide.png";
    still->path = temp("wide.png");
    still->pathBM = "bookmark";
    still->image = picture(Qt::blue);
    still->nodeInfo = std::make_shared<VideoInfo>();
    still->nodeInfo->videoPath = still->path;
    auto transition = std::make_shared<TransitionInfo>();
    transition->effectID = 90003;
    transition->image = picture(Qt::green);
    auto caption = std::make_shared<TextInfo>();
    caption->imageName = "Title";
    caption->effectID = 99002;
    caption->image = picture(Qt::yellow);

    const struct {
        const char *what;
        int tab;
        keyedarchive::ArchivablePtr entry;  // a media entry, or null for a template
        QVariant templateRecord;
        const char *type;
        int recordType;
        QString name;
        float videoLen, endTime, currTimeLen;
        int transitionID;
        float transitionTimeLen;
        bool hasImage;
    } cases[] = {
        {"video", 1, clip, {}, "VRXtime_Video_pbtype", 1, "clip.mp4", 6.5f, 6.5f, 6.5f, 0, 0, true},
        {"audio", 2, sound, {}, "VRXtime_Audio_pbtype", 2, "tone.wav", 2.25f, 2.25f, 2.25f, 0, 0, false},
        {"picture as a video item", 3, still, {}, "VRXtime_Video_pbtype", 3, "wide.png", 30, 30, 30, 0, 0, true},
        {"transition", 4, nullptr, QVariant::fromValue(transition), "VRXtime_Tranlation_pbtype", 4, "", 20, 20, 3,
         90003, 3, true},
        {"caption", 5, nullptr, QVariant::fromValue(caption), "VRXtime_Text_pbtype", 5, "Title", 30, 10, 10, 0, 0,
         true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        c.setSelectedButtonIndex(k.tab);
        QMimeData data;
        if (k.entry) {
            TableItemView cell;
            cell.setNodeInfo(k.entry);
            c.initTableViewPB(&data, &cell);
        } else {
            ImageItemView cell;
            cell.setNodeInfo(k.templateRecord);
            c.initVRXViewListPB(&data, &cell);
        }
        EXPECT_EQ(data.formats(), QStringList{k.type});
        const auto record = std::dynamic_pointer_cast<VRXtimeAxisDataInfo>(
            VRXtimeAxisDataInfo::DatatoObj(data.data(k.type)));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->type, k.recordType);
        EXPECT_EQ(record->nameStr, k.name);
        EXPECT_FLOAT_EQ(record->videoLen, k.videoLen);
        EXPECT_FLOAT_EQ(record->endTime, k.endTime);
        EXPECT_FLOAT_EQ(record->currTimeLen, k.currTimeLen);
        EXPECT_FLOAT_EQ(record->startTime, 0);
        EXPECT_FLOAT_EQ(record->currStartTime, 0);
        EXPECT_EQ(record->transitionID, k.transitionID);
        EXPECT_FLOAT_EQ(record->transitionTimeLen, k.transitionTimeLen);
        EXPECT_FLOAT_EQ(record->transitionStartTime, 0);
        EXPECT_EQ(!record->image.isNull(), k.hasImage);
    }
    // The picture's clip travels with the picture's bookmark; the clip and
    // caption records are carried, not the list's own objects.
    c.setSelectedButtonIndex(3);
    const auto pictureRecord = c.initVRXtimeAxisDataInfo(still);
    ASSERT_NE(pictureRecord, nullptr);
    ASSERT_NE(pictureRecord->videoInfo(), nullptr);
    EXPECT_NE(pictureRecord->videoInfo(), still->nodeInfo);
    EXPECT_EQ(pictureRecord->videoInfo()->videoPathBM, QByteArray("bookmark"));
    c.setSelectedButtonIndex(1);
    EXPECT_NE(c.initVRXtimeAxisDataInfo(clip)->videoInfo(), clip);
    // Another tab builds no media record; its drag declares the type with no record.
    c.setSelectedButtonIndex(5);
    EXPECT_EQ(c.initVRXtimeAxisDataInfo(clip), nullptr);
    QMimeData data;
    TableItemView cell;
    cell.setNodeInfo(clip);
    c.initTableViewPB(&data, &cell);
    EXPECT_TRUE(data.hasFormat("VRXtime_Text_pbtype"));
    EXPECT_TRUE(data.data("VRXtime_Text_pbtype").isEmpty());
    // A template drag from a tab out of range travels as a caption.
    c.setSelectedButtonIndex(9);
    QMimeData templateData;
    ImageItemView templateCell;
    templateCell.setNodeInfo(QVariant::fromValue(caption));
    c.initVRXViewListPB(&templateData, &templateCell);
    EXPECT_EQ(c.selectedButtonIndex(), 5);
    EXPECT_EQ(templateData.formats(), QStringList{"VRXtime_Text_pbtype"});
}

TEST_F(ShellListsTest, ReorderingTheClipsEffectsChangesOnlyItsStoredOrder)
{
    fakeengine::FakeEngine::Instance().Reset();
    MainController &c = start();
    ASSERT_NE(c.effectViewList(), nullptr);
    auto clip = std::make_shared<VideoInfo>();
    clip->itemId = 4;
    for (int id : {1001, 1002, 1003}) {
        auto effect = std::make_shared<EffectInfo>();
        effect->effectID = id;
        effect->instanceID = id - 1000;
        clip->effectData.push_back(effect);
    }
    c.initVideoInfo(clip);
    EXPECT_EQ(c.effectViewList()->count(), 3);
    fakeengine::FakeEngine::Instance().ClearCalls();
    const auto order = [&] {
        std::vector<int> ids;
        for (const auto &effect : clip->effectData)
            ids.push_back(effect->effectID);
        return ids;
    };
    c.exchangeNodeInfo(c.effectViewList(), 0, 2);
    EXPECT_EQ(order(), (std::vector<int>{1003, 1002, 1001}));
    // Another list, or indices outside the effects, change nothing.
    c.exchangeNodeInfo(c.effectTableView(), 0, 1);
    c.exchangeNodeInfo(c.effectViewList(), 1, 3);
    c.exchangeNodeInfo(c.effectViewList(), -1, 0);
    EXPECT_EQ(order(), (std::vector<int>{1003, 1002, 1001}));
    EXPECT_TRUE(fakeengine::FakeEngine::Instance().Calls().empty()) << "nothing is sent to the engine";
    // Adding an effect shows its cell in the clip's list.
    auto chosen = std::make_shared<EffectInfo>();
    chosen->effectID = 1010;
    c.setCurrentEffectInfo(chosen);
    c.addEffectButtonClick();
    EXPECT_EQ(c.effectViewList()->count(), 4);
}

TEST_F(ShellListsTest, AnImportedFileShowsAsACellOfItsList)
{
    // The filled lists' background told apart from the skin's empty one.
    const QImage filled = picture(Qt::darkGray);
    ASSERT_TRUE(QFile::remove(resources_ + "/VideoBgImage2.png"));
    ASSERT_TRUE(filled.save(resources_ + "/VideoBgImage2.png"));
    MainController &c = start();
    for (int kind : {1, 2, 3})
        ASSERT_NE(c.mediaList(kind), nullptr);
    EXPECT_EQ(c.mediaList(1)->viewID(), "VideoTableView");
    EXPECT_EQ(c.mediaList(2)->viewID(), "AudioTableView");
    EXPECT_EQ(c.mediaList(3)->viewID(), "ImageTableView");
    const QString path = temp("still.png");
    ASSERT_TRUE(picture(Qt::cyan).save(path));
    const QImage empty = c.mediaList(2)->bgImage();

    // Dropped on the audio list: the picture goes to the picture list, whose
    // cell holds the entry; only the list dropped on gets a new background,
    // and only once it holds an entry.
    c.addTableItemViewByPb(QStringList{path}, c.mediaList(2));
    ASSERT_EQ(c.imagesData().size(), 1u);
    ASSERT_EQ(c.mediaList(3)->getItemCount(), 1);
    EXPECT_EQ(c.mediaList(3)->subViewArray().first()->nodeInfo(), c.imagesData().front());
    EXPECT_EQ(c.mediaList(2)->getItemCount(), 0);
    EXPECT_EQ(c.mediaList(2)->bgImage(), empty);

    const QString second = temp("second.png");
    ASSERT_TRUE(picture(Qt::magenta).save(second));
    c.addTableItemViewByPb(QStringList{second}, c.mediaList(3));
    EXPECT_EQ(c.mediaList(3)->getItemCount(), 2);
    EXPECT_EQ(c.mediaList(3)->bgImage().convertToFormat(QImage::Format_RGB32), filled);

    // Its cell is filled before it draws: the flipped thumbnail and the name.
    TableItemView *cell = c.mediaList(3)->subViewArray().first();
    c.reloadTableListData(cell, cell->nodeInfo());
    EXPECT_EQ(cell->tableImageView(), c.imagesData().front()->image2);
    EXPECT_EQ(cell->toolTip(), "still.png");

    // Deleting both entries empties the array and gives the list its empty background.
    while (c.mediaList(3)->getItemCount() > 0)
        c.mediaList(3)->deleteSeleteView(c.mediaList(3)->subViewArray().first());
    EXPECT_TRUE(c.imagesData().empty());
    EXPECT_EQ(c.mediaList(3)->bgImage(), c.mediaList(3)->defaultInfo()->bgImage);
}

}  // namespace

namespace {

// Each list tab clicked shows its panels through the form and is the only
// tab shown selected; the effect and crop kinds lose their selection.
TEST_F(ShellListsTest, EachListTabIsTheOnlyOneSelectedAndShowsItsScrollView)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    struct Case {
        const char *what;
        VRXButton *tab;
        bool templateArea;
    };
    const Case cases[] = {
        {"pictures", w.imagesButton, false},
        {"sounds", w.audioButton, false},
        {"captions", w.textsButton, true},
        {"videos", w.videosButton, false},
    };
    const QList<VRXButton *> tabs = {w.videosButton, w.imagesButton, w.audioButton, w.transitionButton,
                                     w.textsButton};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        w.settingCropButton->setCheckable(true);
        w.settingCropButton->setChecked(true);
        k.tab->click();
        for (VRXButton *tab : tabs)
            EXPECT_EQ(MainFormAction::isSelected(tab), tab == k.tab) << tab->objectName().toStdString();
        EXPECT_FALSE(MainFormAction::isSelected(w.settingCropButton));
        EXPECT_EQ(w.templateScrollView->isHidden(), !k.templateArea);
        EXPECT_EQ(w.scrollView->isHidden(), k.templateArea);
        EXPECT_TRUE(w.cropBox->isHidden());
        EXPECT_TRUE(w.effectBox->isHidden());
    }
}

// A tab switch makes every tab checkable; a click on the transition tab then
// still opens the transition list (Qt's own toggle on the click must not
// make the tab look selected already, which ended the handler at once).
TEST_F(ShellListsTest, AClickedTransitionTabOpensTheTransitionListAfterAnotherTab)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    w.imagesButton->click();
    ASSERT_TRUE(w.transitionButton->isCheckable());
    w.transitionButton->show();
    w.transitionButton->click();
    EXPECT_TRUE(MainFormAction::isSelected(w.transitionButton));
    EXPECT_FALSE(MainFormAction::isSelected(w.imagesButton));
    EXPECT_FALSE(w.transitionBox->isHidden());
    EXPECT_TRUE(w.scrollView->isHidden());
    // A second click on the open tab leaves it open and selected.
    w.transitionButton->click();
    EXPECT_TRUE(MainFormAction::isSelected(w.transitionButton));
    EXPECT_FALSE(w.transitionBox->isHidden());
}

}  // namespace
