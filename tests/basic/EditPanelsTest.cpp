// The main window's edit panels over nodes made here: crop limits and
// typed margins, zoom, rotation, flips, the special effect as the preview's
// item receives it, the colour reset, the trim panel's filling, saving the
// panels into a node and the player buttons per state. The preview and the
// properties table are recorders in EditPanelHooks.
#include "CropAction.h"
#include "CropTextController.h"
#include "EditPanelHooks.h"
#include "KstMainWindow.h"
#include "MainFormAction.h"
#include "MainFormController.h"
#include "MainFormFixture.h"
#include "MediaItemFill.h"
#include "OutlineViewController.h"
#include "UIAction.h"
#include "UIRegistries.h"
#include "VRXCustomComponent.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Row = EditPanelHooks::Row;

// Drives a real MainFormController and its window while EditPanelHooks stands in for the preview
// and the properties table. Tests act on widgets or on UIAction, then read two things: the node's
// records, and the lists of pushes, seeks, refreshed rows and reloads kept here. The counts run on
// from the last clearRecords(), so exact counts hold only for what was done after it.
class EditPanels : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        UIInfoDB::getInstance().addTable(OutlineViewController::kTableName, nullptr);
        controller_ = std::make_unique<MainFormController>();
        controller_->awakeFromNib();
        // The recorders go in after awakeFromNib(), so nothing the window does while waking up
        // reaches these lists.
        EditPanelHooks &h = EditPanelHooks::shared();
        h.updateMediaData = [this](const NodeInfoPtr &node) { pushes.push_back(node); };
        h.setCurrentTime = [this](double seconds) { seeks.push_back(seconds); };
        h.refreshRow = [this](Row row) { rows.push_back(row); };
        h.reloadProperties = [this] { ++reloads; };
        h.refreshPropertiesFromComponent = [this] { ++fullRefreshes; };
    }
    // The recorders capture this fixture, so the hooks are emptied first and nothing can write
    // into its lists while the rest is taken down. The controller goes last because it owns the
    // form that w() returns.
    void TearDown() override
    {
        EditPanelHooks::shared() = EditPanelHooks();
        UIInfoDB::getInstance().addTable(OutlineViewController::kTableName, nullptr);
        controller_.reset();
    }
    // Reads through controller_, so it works only between SetUp() and the reset in TearDown().
    const KstMainWindow &w() { return controller_->form(); }

    // A file node of that picture size and length, added and selected.
    NodeInfoPtr addNode(int width, int height, int seconds)
    {
        // The lengths and sizes are written before the row is selected, because the panels take
        // their limits from the node when the selection is handled. The crop starts as the whole
        // picture, that is w and h equal to the video size, which reads as four zero margins.
        const NodeInfoPtr node = appendFileNode();
        node->trimSettingInfo()->setEndTime(seconds);
        node->trimSettingInfo()->setTotalTime(seconds);
        CropSettingInfo &crop = *node->cropSettingInfo();
        crop.setW(width);
        crop.setH(height);
        crop.setVideoWidth(width);
        crop.setVideoHeight(height);
        w().otlvMain->reloadData();
        w().otlvMain->selectRow(w().otlvMain->numberOfRows() - 1);
        controller_->setApplicationEnable(true);
        // Called directly so the panels are filled from the new node whether or not selecting the
        // row has already done it. The records are cleared after it, so a test counts only its own
        // edits.
        UIAction::outlineViewSelectionDidChange();
        clearRecords();
        return node;
    }
    void clearRecords()
    {
        pushes.clear();
        seeks.clear();
        rows.clear();
        reloads = fullRefreshes = 0;
    }
    // Runs the event loop until `count` seeks came (a bound against a hang only).
    void waitForSeeks(size_t count)
    {
        // Waits 1000 times 20 ms, about 20 seconds, at the most. The count is the total since the
        // last clearRecords(), not the number of new seeks, and one seek too many fails as well.
        // The ASSERT leaves only this helper, so the calling test runs on after a failure.
        for (int i = 0; i < 1000 && seeks.size() < count; ++i)
            QTest::qWait(20);
        ASSERT_EQ(seeks.size(), count);
    }
    // Types into a margin field key by key, as the user does.
    void type(VRXTextField *field, const QString &text)
    {
        // The selected text goes with a single Backspace, which makes one change, and every
        // character typed then makes another. The field's clamping therefore also runs on each
        // unfinished text: "5000" passes through 5, 50 and 500 first.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    std::unique_ptr<MainFormController> controller_;
    // These are pointers to the live nodes, not copies: a pushed node read later shows its present
    // values, not those it had when it was pushed.
    std::vector<NodeInfoPtr> pushes;
    std::vector<double> seeks;
    std::vector<Row> rows;
    int reloads = 0, fullRefreshes = 0;
};

TEST_F(EditPanels, AFreshFileShowsFourZeroMarginsAndZoomOriginal)
{
    addNode(640, 360, 20);
    for (VRXTextField *f : {w().txfldCropTop, w().txfldCropBottom, w().txfldCropLeft, w().txfldCropRight})
        EXPECT_EQ(f->text(), "0") << f->objectName().toStdString();
    EXPECT_EQ(w().cmbZoom->currentText(), "Original");
    // A margin may grow until 16 pixels of picture remain: 360 - 16 = 344 for the height and 640 -
    // 16 = 624 for the width.
    EXPECT_EQ(w().stpCropTop->maximum(), 344);
    EXPECT_EQ(w().stpCropRight->maximum(), 624);
    EXPECT_EQ(UIInfoDB::getInstance().labelsOfTable("winKstMain.cmbZoom"),
              QStringList({"Original", "Full", "16:9", "4:3"}));
}

TEST_F(EditPanels, MarginsKeepSixteenPixelsOfPicture)
{
    const NodeInfoPtr node = addNode(1920, 1080, 20);
    type(w().txfldCropLeft, "100");
    // Opposite margins share one allowance: 1920 - 16 - 100 leaves 1804 for the right side.
    EXPECT_EQ(w().stpCropRight->maximum(), 1804);
    EXPECT_EQ(w().stpCropLeft->value(), 100);
    type(w().txfldCropRight, "1804");
    EXPECT_EQ(w().txfldCropRight->text(), "1804");
    EXPECT_EQ(node->cropSettingInfo()->x(), 100);
    // Both margins at their limits leave 1920 - 100 - 1804 = 16 pixels. Seen from the other side,
    // the left margin can now go no further than 1920 - 16 - 1804 = 100.
    EXPECT_EQ(node->cropSettingInfo()->w(), 16);
    EXPECT_EQ(w().stpCropLeft->maximum(), 100);
    ASSERT_FALSE(pushes.empty());
    EXPECT_EQ(pushes.back(), node);
}

TEST_F(EditPanels, TypedTopMarginsAreBroughtInsideTheirLimits)
{
    struct Case {
        const char *typed, *shown;
        int y, h;
    } const cases[] = {
        {"5000", "1064", 1064, 16}, {"-3", "0", 0, 1080}, {"12ab", "12", 12, 1068}, {"abc", "0", 0, 1080},
        {"+7", "7", 7, 1073},   {"-", "-", 0, 1080},   {"", "", 0, 1080},
    };
    // All cases run on one node and one field, so each starts from the text the case before left.
    // The order matters for the last one: the "-" still standing there gives the Backspace
    // something to delete, which makes the one change that the empty text is expected to count.
    const NodeInfoPtr node = addNode(1920, 1080, 20);
    for (const Case &c : cases) {
        clearRecords();
        type(w().txfldCropTop, c.typed);
        EXPECT_EQ(w().txfldCropTop->text(), c.shown) << c.typed;
        // An empty field and a lone "-" stay as typed, so that a user can go on typing, yet they
        // count as margin 0; toInt() gives 0 for both as well.
        EXPECT_EQ(w().stpCropTop->value(), QString(c.shown).toInt()) << c.typed;
        EXPECT_EQ(node->cropSettingInfo()->y(), c.y) << c.typed;
        EXPECT_EQ(node->cropSettingInfo()->h(), c.h) << c.typed;
        // Key by key: each key clamps, refreshes the row and reloads.
        EXPECT_EQ(int(rows.size()), int(strlen(c.typed)) + 1) << c.typed;  // and the backspace
        EXPECT_EQ(rows.back(), Row::CropTop) << c.typed;
        EXPECT_EQ(reloads, int(rows.size())) << c.typed;
    }
    // Another field only reloads the table.
    clearRecords();
    // The controller is called directly with a trim field as the notification's object, so no crop
    // row may be refreshed and only the reload is left.
    CropTextController().controlTextDidChange(notifications::Notification("x", w().txfldTrimStart));
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(reloads, 1);
}

TEST_F(EditPanels, ASourceUnderSixteenPixelsKeepsItsMarginsAtZero)
{
    for (const auto &[width, height] : {std::pair{8, 8}, std::pair{0, 0}}) {
        const NodeInfoPtr node = addNode(width, height, 5);
        // With 8 pixels the allowance would be 8 - 16 = -8; it is held at 0 instead. Every margin
        // then has the maximum 0, the typed 5 falls back to 0, and the crop stays the full 8 by 8,
        // or 0 by 0 for a node without a picture size.
        EXPECT_EQ(CropAction::width, 0);
        EXPECT_EQ(CropAction::height, 0);
        type(w().txfldCropTop, "5");
        type(w().txfldCropLeft, "-2");
        EXPECT_EQ(w().txfldCropTop->text(), "0");
        EXPECT_EQ(w().txfldCropLeft->text(), "0");
        EXPECT_EQ(node->cropSettingInfo()->w(), width);
        EXPECT_EQ(node->cropSettingInfo()->h(), height);
        EXPECT_EQ(w().stpCropBottom->maximum(), 0);
    }
}

TEST_F(EditPanels, CropStepperAndResetWriteTheRecordAndPush)
{
    const NodeInfoPtr node = addNode(1920, 1080, 20);
    // One stepper change reaches the text field, the crop record (1080 - 30 = 1050) and the
    // opposite stepper's limit (1080 - 16 - 30 = 1034), while only the bottom row is refreshed.
    w().stpCropBottom->setValue(30);  // the user's change
    EXPECT_EQ(w().txfldCropBottom->text(), "30");
    EXPECT_EQ(node->cropSettingInfo()->h(), 1050);
    EXPECT_EQ(pushes.size(), 2u);  // the crop update's, then one more
    EXPECT_EQ(rows, std::vector<Row>{Row::CropBottom});
    EXPECT_EQ(w().stpCropTop->maximum(), 1034);
    clearRecords();
    // The reset refreshes all four rows, in exactly this order, but reloads the table only once.
    controller_->cropReset();
    EXPECT_EQ(w().txfldCropBottom->text(), "0");
    EXPECT_EQ(node->cropSettingInfo()->h(), 1080);
    EXPECT_EQ(rows, (std::vector<Row>{Row::CropTop, Row::CropBottom, Row::CropRight, Row::CropLeft}));
    EXPECT_EQ(reloads, 1);
}

TEST_F(EditPanels, ZoomIsSelectedFromTheNodeAndSavedByItsValue)
{
    // The stored zoom is not the entry's index: index 1 stores 3, index 2 stores 1 and index 3
    // stores 2. Code that mixes the two up would still pass for "Original", where both are 0.
    struct Case {
        int zoom, index;
        const char *label;
    } const cases[] = {{0, 0, "Original"}, {3, 1, "Full"}, {1, 2, "16:9"}, {2, 3, "4:3"}};
    const NodeInfoPtr node = addNode(640, 360, 20);
    for (const Case &c : cases) {
        // Another entry first: choosing it stores its zoom in the selected file.
        w().cmbZoom->selectItemAtIndex(c.index == 0 ? 1 : 0);
        // Written straight into the record, so the box still shows the other entry and only the
        // selection handler can bring it to the expected one.
        node->cropSettingInfo()->setZoom(c.zoom);
        UIAction::outlineViewSelectionDidChange();
        EXPECT_EQ(w().cmbZoom->indexOfSelectedItem(), c.index) << c.zoom;
        EXPECT_EQ(w().cmbZoom->currentText(), c.label) << c.zoom;
    }
    // Choosing "4:3" and saving stores 2.
    node->cropSettingInfo()->setZoom(0);
    w().cmbZoom->selectItemAtIndex(3);
    UIAction::saveEditToNodeInfoFile(node);
    EXPECT_EQ(node->cropSettingInfo()->zoom(), 2);
}

TEST_F(EditPanels, RotateAndFlipsStepThroughTheirValues)
{
    const NodeInfoPtr node = addNode(640, 360, 20);
    EffectSettingInfo &effect = *node->effectSettingInfo();
    const int angles[] = {90, 180, 270, 0, 90};
    for (int angle : angles) {
        // Each call adds a quarter turn and 270 wraps to 0, so five calls from 0 end at 90 again.
        controller_->useRotate();
        EXPECT_EQ(effect.rotateAngle(), angle);
    }
    // Setting the record directly pushes nothing. The click then gives 0, where 90 would have
    // become 180, so the step starts from the node's own angle and not from a counter in the
    // controller. Five calls and this click make the six pushes.
    effect.setRotateAngle(270);
    w().btRotate->click();
    EXPECT_EQ(effect.rotateAngle(), 0);
    EXPECT_EQ(pushes.size(), 6u);
    EXPECT_EQ(rows.back(), Row::RotateAngle);

    // The button and the check box edit the same value: the button sets the flip and ticks the
    // box, and a click on the box then takes both back.
    w().btHorizontalFlip->click();
    EXPECT_EQ(effect.rotateFlipX(), 1);
    EXPECT_TRUE(w().cbHorizontalFlip->isChecked());
    w().cbHorizontalFlip->click();
    EXPECT_EQ(effect.rotateFlipX(), 0);
    EXPECT_FALSE(w().cbHorizontalFlip->isChecked());
    w().cbVerticalFlip->click();
    EXPECT_EQ(effect.rotateFlipY(), 1);
    EXPECT_TRUE(w().cbVerticalFlip->isChecked());
    EXPECT_EQ(rows.back(), Row::VerticalFlip);
}

TEST_F(EditPanels, EmbossReachesThePreviewsItemAs1034)
{
    const NodeInfoPtr node = addNode(640, 360, 20);
    w().rbtSpecialEffect->cellAtIndex(2)->click();
    EXPECT_EQ(node->effectSettingInfo()->effectModel(), 2);
    ASSERT_EQ(pushes.size(), 1u);
    reelshift::MediaItem item{};
    // The item starts zeroed and is filled from the pushed node, so the effect number can only
    // come from the node's effect model: 2 gives 1034 here, and 3 gives 1035 in the colour test
    // below.
    MediaItemFill::rewriteLiveEdits(&item, 1, *pushes.front());
    EXPECT_EQ(item.m_EffectID, 1034);
    EXPECT_EQ(rows.front(), Row::SpecialEffect);
    EXPECT_EQ(reloads, 1);
    clearRecords();
    w().btSpecialEffectReset->click();
    EXPECT_EQ(node->effectSettingInfo()->effectModel(), 0);
    EXPECT_EQ(w().rbtSpecialEffect->selectedIndex(), 0);
    EXPECT_EQ(pushes.size(), 1u);
}

TEST_F(EditPanels, ColourChangesAndTheirResetKeepRotationAndEffect)
{
    const NodeInfoPtr node = addNode(640, 360, 20);
    EXPECT_EQ(w().sldBrightness->minimum(), -100);
    EXPECT_EQ(w().sldBrightness->maximum(), 100);
    w().sldBrightness->setValue(50);
    w().sldConstrast->setValue(-20);
    // 300 lies beyond the slider's range, so the slider stops at 100 and that is what the node
    // stores.
    w().sldSaturation->setValue(300);
    EffectSettingInfo &effect = *node->effectSettingInfo();
    EXPECT_EQ(effect.brightness(), 50);
    EXPECT_EQ(effect.contrast(), -20);
    EXPECT_EQ(effect.saturation(), 100);
    EXPECT_EQ(rows, (std::vector<Row>{Row::Brightness, Row::Contrast, Row::Saturation}));
    controller_->useRotate();
    w().rbtSpecialEffect->cellAtIndex(3)->click();
    w().cbVerticalFlip->click();
    w().btHorizontalFlip->click();
    clearRecords();
    // The reset clears the three colours and both flips but leaves the angle and the special
    // effect. Five values change, yet the preview gets a single push, and the rows come in the
    // order listed below, with saturation before contrast.
    controller_->effectReset();
    EXPECT_EQ(effect.brightness(), 0);
    EXPECT_EQ(effect.contrast(), 0);
    EXPECT_EQ(effect.saturation(), 0);
    EXPECT_EQ(effect.rotateFlipX(), 0);
    EXPECT_EQ(effect.rotateFlipY(), 0);
    EXPECT_EQ(effect.rotateAngle(), 90);
    EXPECT_EQ(effect.effectModel(), 3);
    EXPECT_EQ(w().sldBrightness->value(), 0);
    EXPECT_FALSE(w().cbVerticalFlip->isChecked());
    ASSERT_EQ(pushes.size(), 1u);
    reelshift::MediaItem item{};
    MediaItemFill::rewriteLiveEdits(&item, 1, *pushes.front());
    EXPECT_EQ(item.m_EffectID, 1035);
    EXPECT_EQ(rows, (std::vector<Row>{Row::HorizontalFlip, Row::VerticalFlip, Row::Brightness, Row::Saturation,
                                      Row::Contrast}));
}

TEST_F(EditPanels, WithoutASelectedFileOnlyTheControlsChange)
{
    // No node was added, so the controls are enabled by hand. Each handler must cope with having
    // no selected file: the slider still returns to 0 on the reset, but nothing is pushed.
    controller_->setApplicationEnable(true);
    w().sldBrightness->setValue(40);
    controller_->useRotate();
    type(w().txfldCropTop, "12");
    controller_->effectReset();
    EXPECT_EQ(w().sldBrightness->value(), 0);
    EXPECT_TRUE(pushes.empty());
}

TEST_F(EditPanels, TheTrimPanelIsFilledFromTheNode)
{
    struct Case {
        const char *name;
        int start, end, total, shownStart, shownEnd;
    } const cases[] = {
        {"both points", 5, 30, 60, 5, 30},
        {"end 0 stays where the initialisation put it", 5, 0, 60, 5, 60},
        // The start goes first; the end then cannot pass it.
        {"start past the end", 50, 20, 60, 50, 50},
    };
    for (const Case &c : cases) {
        const NodeInfoPtr node = addNode(640, 360, c.total);
        node->trimSettingInfo()->setStartTime(c.start);
        node->trimSettingInfo()->setEndTime(c.end);
        // addNode() has already filled the panel with start 0 and the full length, so the points
        // changed since then show only after this second filling.
        UIAction::refreshEditWindow();
        EXPECT_EQ(w().playProgressSlider->maximum(), c.total) << c.name;
        EXPECT_EQ(w().btTrimLeft->intValue(), c.shownStart) << c.name;
        EXPECT_EQ(w().btTrimRight->intValue(), c.shownEnd) << c.name;
        EXPECT_EQ(w().txfldTrimEnd->text(), UIAction::timeFormatBySecond(c.shownEnd)) << c.name;
        EXPECT_EQ(w().stpTrimStart->maximum(), c.total) << c.name;
    }
}

TEST_F(EditPanels, TrimButtonsMoveTheHandlesAndSeek)
{
    const NodeInfoPtr node = addNode(640, 360, 100);
    // The stepper changes only the text beside it; the handle stays at 0 until the OK button takes
    // the value over.
    w().stpTrimStart->setValue(12);  // the user's stepper click
    EXPECT_EQ(w().txfldTrimStart->text(), "00:00:12");
    EXPECT_EQ(w().btTrimLeft->intValue(), 0);
    w().btStartTimeOK->click();
    EXPECT_EQ(w().btTrimLeft->intValue(), 12);
    w().stpTrimEnd->setValue(40);
    w().btEndTimeOK->click();
    EXPECT_EQ(w().btTrimRight->intValue(), 40);
    // The engine's seek waits for the decoders: it never runs inside the
    // click. One seek follows the last of a burst, to its time.
    EXPECT_TRUE(seeks.empty());
    // Two OK clicks asked for 12 and then 40, and only the 40 arrives.
    waitForSeeks(1);
    EXPECT_EQ(seeks, (std::vector<double>{40}));
    w().playProgressSlider->setValue(20);
    w().btMoveEndButton->click();
    EXPECT_EQ(w().btTrimRight->intValue(), 20);
    // The position 25 lies past the end handle at 20, so the start handle stops at 20 and the
    // trimmed range becomes empty.
    w().playProgressSlider->setValue(25);
    w().btMoveStartButton->click();
    EXPECT_EQ(w().btTrimLeft->intValue(), 20);
    w().btPlayAtStartTime->click();
    // Two in total: the 40 from before and the one to the start handle's time, 20.
    waitForSeeks(2);
    EXPECT_EQ(seeks.back(), 20);
    // The node takes the handles' points at once (the tree shows its
    // trimmed length); the save stores the same.
    EXPECT_EQ(node->trimSettingInfo()->startTime(), 20);
    EXPECT_EQ(node->trimSettingInfo()->endTime(), 20);
    UIAction::saveEditToNodeInfoFile(node);
    EXPECT_EQ(node->trimSettingInfo()->startTime(), 20);
    EXPECT_EQ(node->trimSettingInfo()->endTime(), 20);
    w().btTrimReset->click();
    EXPECT_EQ(w().btTrimLeft->intValue(), 0);
    EXPECT_EQ(w().btTrimRight->intValue(), 100);
    EXPECT_EQ(rows.back(), Row::EndTime);
}

TEST_F(EditPanels, EveryTrimAndZoomEditRefreshesItsRowAndRepaintsTheTable)
{
    // Without a reload the drawer keeps showing the old texts.
    addNode(640, 360, 100);
    const struct {
        const char *edit;
        std::function<void()> run;
        Row row;
    } cases[] = {
        {"start stepper", [this] { w().stpTrimStart->setValue(3); }, Row::StartTime},
        {"end stepper", [this] { w().stpTrimEnd->setValue(50); }, Row::EndTime},
        {"start OK", [this] { w().btStartTimeOK->click(); }, Row::StartTime},
        {"end OK", [this] { w().btEndTimeOK->click(); }, Row::EndTime},
        {"start to the position", [this] { w().btMoveStartButton->click(); }, Row::StartTime},
        {"end to the position", [this] { w().btMoveEndButton->click(); }, Row::EndTime},
        {"reset", [this] { w().btTrimReset->click(); }, Row::EndTime},
        {"zoom Full", [this] { w().cmbZoom->selectItemAtIndex(1); }, Row::Zoom},
    };
    // The edits run in table order on the same node, so the OK clicks work on the 3 and 50 that
    // the steppers were given. An edit may refresh more than one row, which is why only the last
    // is compared, but it must reload exactly once.
    for (const auto &c : cases) {
        clearRecords();
        c.run();
        ASSERT_FALSE(rows.empty()) << c.edit;
        EXPECT_EQ(rows.back(), c.row) << c.edit;
        EXPECT_EQ(reloads, 1) << c.edit;
    }
}

TEST_F(EditPanels, SavingCopiesColourMarginsZoomAndTrimIntoTheNode)
{
    const NodeInfoPtr node = addNode(1280, 720, 50);
    const NodeInfoPtr other = addNode(1920, 1080, 90);
    // The panels show `other`; saving them into `node` uses node's own size.
    w().sldBrightness->setValue(10);
    w().sldConstrast->setValue(20);
    w().sldSaturation->setValue(-30);
    for (auto [field, text] : {std::pair{w().txfldCropTop, "10"}, std::pair{w().txfldCropBottom, "20"},
                               std::pair{w().txfldCropLeft, "30"}, std::pair{w().txfldCropRight, "40"}})
        type(field, text);
    w().cmbZoom->selectItemAtIndex(2);
    w().btTrimLeft->setIntValue(7);
    w().btTrimRight->setIntValue(33);
    // The margins are taken from the panels and the picture size from the node: 1280 - 30 - 40 =
    // 1210 and 720 - 10 - 20 = 690. With the size of `other` the result would be 1850 by 1050.
    // Zoom index 2 is stored as 1.
    UIAction::saveEditToNodeInfoFile(node);
    const EffectSettingInfo &effect = *node->effectSettingInfo();
    const CropSettingInfo &crop = *node->cropSettingInfo();
    EXPECT_EQ(std::tuple(effect.brightness(), effect.contrast(), effect.saturation()), std::tuple(10, 20, -30));
    EXPECT_EQ(std::tuple(crop.x(), crop.y(), crop.w(), crop.h()), std::tuple(30, 10, 1210, 690));
    EXPECT_EQ(crop.zoom(), 1);
    EXPECT_EQ(node->trimSettingInfo()->startTime(), 7);
    EXPECT_EQ(node->trimSettingInfo()->endTime(), 33);
    UIAction::saveEditToNodeInfoFile(nullptr);  // nothing to save into
}

TEST_F(EditPanels, EditsStayWithTheirFileAcrossSelectionChanges)
{
    const NodeInfoPtr first = addNode(1280, 720, 50);
    const NodeInfoPtr second = addNode(640, 360, 30);
    w().btTrimLeft->setIntValue(5);
    type(w().txfldCropTop, "40");
    w().otlvMain->selectRow(0);  // leaving the second file saves into it
    EXPECT_EQ(second->trimSettingInfo()->startTime(), 5);
    EXPECT_EQ(second->cropSettingInfo()->y(), 40);
    EXPECT_EQ(w().btTrimLeft->intValue(), 0);
    EXPECT_EQ(w().txfldCropTop->text(), "0");
    EXPECT_EQ(w().playProgressSlider->maximum(), 50);
    EXPECT_GE(fullRefreshes, 1);
    // Going back shows the saved 5 and 40 again, while the first file's top margin is still 0, so
    // the edits did not leak into the file selected in between.
    w().otlvMain->selectRow(1);
    EXPECT_EQ(w().btTrimLeft->intValue(), 5);
    EXPECT_EQ(w().txfldCropTop->text(), "40");
    EXPECT_EQ(first->cropSettingInfo()->y(), 0);
}

TEST_F(EditPanels, WithoutFilesThePanelsAreReset)
{
    const NodeInfoPtr node = addNode(640, 360, 30);
    type(w().txfldCropLeft, "20");
    w().sldSaturation->setValue(30);
    w().rbtSpecialEffect->cellAtIndex(1)->click();
    w().btTrimRight->setIntValue(20);
    clearRecords();
    controller_->clearAll();
    EXPECT_EQ(w().txfldCropLeft->text(), "0");
    EXPECT_EQ(w().sldSaturation->value(), 0);
    EXPECT_EQ(w().rbtSpecialEffect->selectedIndex(), 0);
    EXPECT_EQ(w().btTrimLeft->intValue(), 0);
    EXPECT_EQ(w().btTrimRight->intValue(), 0);
    EXPECT_EQ(w().txfldTrimEnd->text(), "00:00:00");
    EXPECT_EQ(w().cmbZoom->indexOfSelectedItem(), 0);
    EXPECT_TRUE(pushes.empty());  // no file is left to store into
    // Only the last six refreshes are compared, since clearing the panels may refresh other rows
    // before them.
    const std::vector<Row> last(rows.end() - 6, rows.end());
    EXPECT_EQ(last, (std::vector<Row>{Row::Source, Row::FileName, Row::StartTime, Row::EndTime, Row::SpecialEffect,
                                      Row::RotateAngle}));
}

TEST_F(EditPanels, RemovingARowThroughTheTreesActionRefreshesThePanels)
{
    // The braces are evaluated from left to right, so rows 0, 1 and 2 last 10, 20 and 30 seconds
    // and the last one is selected.
    const NodeInfoPtr nodes[] = {addNode(640, 360, 10), addNode(1280, 720, 20), addNode(1920, 1080, 30)};
    struct Case {
        // Row 5 does not exist and changes nothing. Removing row 2 selects row 1 with its 20
        // seconds; removing row 0 then leaves that same file as row 0. After the last removal
        // nothing is selected, the state becomes 3 and the slider keeps its maximum of 20.
        int remove, selected, sliderMaximum, playing;
    } const cases[] = {{5, 2, 30, 0}, {2, 1, 20, 0}, {0, 0, 20, 0}, {0, -1, 20, 3}};
    MainFormAction action;
    action.setDelegate(controller_.get());
    for (const Case &c : cases) {
        // Set back before every removal, so a 3 afterwards can only come from the removal just
        // made.
        MainFormController::isPlaying = 0;
        action.removeOneFile(c.remove, w().otlvMain);
        EXPECT_EQ(w().otlvMain->selectedRow(), c.selected) << c.remove;
        EXPECT_EQ(w().playProgressSlider->maximum(), c.sliderMaximum) << c.remove;
        EXPECT_EQ(MainFormController::isPlaying, c.playing) << c.remove;
    }
    EXPECT_FALSE(w().btMainPlay->isEnabled());
    (void)nodes;
}

TEST_F(EditPanels, PlayerButtonsFollowThePlayerState)
{
    struct Case {
        int state;
        bool play, pause, stop, photo, backgroundHidden;
    } const cases[] = {
        {0, false, true, true, true, false},   {1, true, false, true, true, false},
        {2, true, false, false, false, false}, {3, false, false, false, false, true},
    };
    for (const Case &c : cases) {
        // Shown again for each state, so a hidden background is the work of this state and not
        // left over from the one before.
        w().imgvPlayerBackground->show();
        MainFormController::isPlaying = c.state;
        UIAction::refreshCurrentWindowButton();
        EXPECT_EQ(w().btMainPlay->isEnabled(), c.play) << c.state;
        EXPECT_EQ(w().btMainPause->isEnabled(), c.pause) << c.state;
        EXPECT_EQ(w().btMainStop->isEnabled(), c.stop) << c.state;
        EXPECT_EQ(w().btMainPhoto->isEnabled(), c.photo) << c.state;
        EXPECT_EQ(w().imgvPlayerBackground->isHidden(), c.backgroundHidden) << c.state;
    }
    // Any other state changes nothing; stop and snapshot may be absent.
    MainFormController::isPlaying = 7;
    // State 3 came last and left all four buttons off, so play still being off shows that the
    // unknown state 7 touched nothing.
    UIAction::refreshCurrentWindowButton();
    EXPECT_FALSE(w().btMainPlay->isEnabled());
    MainFormController::isPlaying = 1;
    // State 1 would enable stop, but stop is not handed over here, so it keeps the disabled look
    // from state 3 while play is switched on.
    UIAction::setButtonStatue(w().btMainPlay, w().btMainPause, nullptr, nullptr);
    EXPECT_TRUE(w().btMainPlay->isEnabled());
    EXPECT_FALSE(w().btMainStop->isEnabled());
    // The state is static and outlives this test, so it is put back to 3, the value that removing
    // the last file leaves.
    MainFormController::isPlaying = 3;
}

TEST_F(EditPanels, AMissingSkinImageGivesNoImage)
{
    // An unknown component name must give a null image that callers can test for.
    EXPECT_TRUE(UIAction::getFormImageByComponentName("no-such-image").isNull());
}

}  // namespace
