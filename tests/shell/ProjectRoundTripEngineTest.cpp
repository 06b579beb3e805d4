// A project saved and opened again with the real engine: lists, rows built
// through the editor's own operations (two clips on the main row, a picture
// and a clip on the overlay row, a sound on the audio row), the timeline muted and an
// export target; the second main window rebuilds the same rows in a new
// engine project after the first one's release emptied the engine. A second
// project carries every kind of panel edit, a transition and a caption.
#include "ShellFixture.h"
#include "FixtureFile.h"

#include "CutDeskInfo.h"
#include "FontPanel.h"
#include "ImageInfo.h"
#include "MediaImportRules.h"
#include "MediaValueObjects.h"
#include "PlayVideo.h"
#include "SaveInfo.h"
#include "SettingFormController.h"
#include "TestSupport.h"
#include "TextInfo.h"
#include "VideoInfo.h"
#include "VRXCombobox.h"
#include "VRXCustomSlider.h"
#include "VRXPlainWidgets.h"
#include "VRXTextField.h"
#include "VRXtimeAxisDataInfo.h"
#include "VRXtimeAxisView.h"
#include "VRXtimeImageView.h"
#include "VRXtimeParentView.h"
#include "VRXVirtualComboBox.h"
#include "captionbank/CaptionBank.h"
#include "cutengine/CutEngine.h"

#include <QUndoStack>

#include <array>

namespace {

using namespace mediaimport;

// What the engine holds for one item: its times, adjustment, sound,
// rotation, crop and show rectangles and its effect count.
struct EngineClip {
    int64_t inPoint = 0, start = 0, end = 0;
    std::array<int, 4> adjust{}, audio{}, crop{}, show{};
    std::array<int, 3> rotate{};
    int effects = 0;
    bool operator==(const EngineClip &) const = default;
};

std::vector<EngineClip> engineClips(int line)
{
    std::vector<EngineClip> items;
    const int count = CutEngine_GetTimelineItemCount(line);
    for (int i = 0; i < count; ++i) {
        const int id = CutEngine_GetTimelineItemIDByIndex(i, line);
        EngineClip e;
        CutEngine_GetVideoTime(id, &e.inPoint, &e.start, &e.end);
        CutEngine_GetAjust(id, &e.adjust[0], &e.adjust[1], &e.adjust[2], &e.adjust[3]);
        CutEngine_GetAudio(id, &e.audio[0], &e.audio[1], &e.audio[2], &e.audio[3]);
        CutEngine_GetCropRect(id, &e.crop[0], &e.crop[1], &e.crop[2], &e.crop[3]);
        CutEngine_GetShowRect(id, &e.show[0], &e.show[1], &e.show[2], &e.show[3]);
        CutEngine_GetVideoRotate(id, &e.rotate[0], &e.rotate[1], &e.rotate[2]);
        e.effects = CutEngine_GetEffectCount(id);
        items.push_back(e);
    }
    return items;
}

// A media list entry placed on a row at start, as a drop from the list does.
void placeItem(MainController &c, int kind, const keyedarchive::ArchivablePtr &entry, const char *row, float start)
{
    c.setSelectedButtonIndex(kind);
    const auto record = c.initVRXtimeAxisDataInfo(entry);
    ASSERT_NE(record, nullptr);
    record->currStartTime = start;
    c.timeParentView()->getTimeViewByID(row)->addItem(record);
}

// Per row: type, start and length of each item.
using RowShape = std::vector<std::tuple<int, float, float>>;
RowShape rowShape(MainController &c, const char *row)
{
    RowShape shape;
    for (const auto &record : c.timeParentView()->getTimeViewByID(row)->getViewData())
        shape.emplace_back(record->type, record->currStartTime, record->currTimeLen);
    return shape;
}

class ProjectRoundTripEngineTest : public ShellFixture {
protected:
    // A new main window opening path as a file handed over at launch, once
    // the rebuild has named the project.
    MainController &openInFreshWindow(const QString &path)
    {
        MainController &c = startWithTimeline();
        EXPECT_TRUE(c.application_openFiles({path}));
        EXPECT_TRUE(testsupport::WaitUntil(20000, [&] {
            QCoreApplication::processEvents();
            return c.projectName() == path;
        }));
        return c;
    }
};

TEST_F(ProjectRoundTripEngineTest, ASavedProjectOpensInAFreshWindowWithTheSameListsRowsAndEngineProject)
{
    const char *const rows[] = {"AxisVideo", "AxisVideoB", "AxisText", "AxisAudio"};
    const QString path = temp("trip.QXProj");
    std::map<std::string, RowShape> shapes;
    std::array<std::vector<EngineClip>, 3> lines;
    {
        MainController &c = startWithTimeline();
        c.setSelectedButtonIndex(kVideo);
        c.addFileToView({fixture("clip.mp4")});
        c.setSelectedButtonIndex(kPicture);
        c.addFileToView({fixture("wide.png")});
        c.setSelectedButtonIndex(kAudio);
        c.addFileToView({fixture("tone.wav")});
        ASSERT_EQ(c.videosData().size(), 1u);
        ASSERT_EQ(c.imagesData().size(), 1u);
        ASSERT_EQ(c.audioData().size(), 1u);

        placeItem(c, kVideo, c.videosData()[0], "AxisVideo", 0);
        placeItem(c, kVideo, c.videosData()[0], "AxisVideo", 6);
        placeItem(c, kPicture, c.imagesData()[0], "AxisVideoB", 1);
        placeItem(c, kVideo, c.videosData()[0], "AxisVideoB", 40);
        placeItem(c, kAudio, c.audioData()[0], "AxisAudio", 0);
        c.timeAxisAction()->setTimeLineMute(1);
        auto target = std::make_shared<SaveInfo>();
        target->fileName = "Holiday";
        target->outputPath = temp("exports");
        c.settingFormController()->setSaveInfo(target);
        ASSERT_TRUE(alerts_.empty());

        for (const char *row : rows)
            shapes[row] = rowShape(c, row);
        for (int line = 0; line < 3; ++line)
            lines[line] = engineClips(line);
        ASSERT_EQ(lines[0].size(), 2u);
        ASSERT_EQ(lines[1].size(), 2u);
        ASSERT_EQ(lines[2].size(), 1u);

        panelAnswer_ = path;
        c.saveClick();
        ASSERT_TRUE(c.isProjectSaved());
        controller_.reset();
    }
    // The release stopped the engine: no project, no items (-1 or 0).
    EXPECT_LE(CutEngine_GetTimelineItemCount(0), 0);

    MainController &c = openInFreshWindow(path);
    ASSERT_EQ(c.projectName(), path);
    EXPECT_TRUE(alerts_.empty());
    ASSERT_EQ(c.videosData().size(), 1u);
    EXPECT_EQ(c.videosData()[0]->videoPath, fixture("clip.mp4"));
    ASSERT_EQ(c.imagesData().size(), 1u);
    EXPECT_EQ(c.imagesData()[0]->path, fixture("wide.png"));
    ASSERT_EQ(c.audioData().size(), 1u);
    EXPECT_EQ(c.audioData()[0]->videoPath, fixture("tone.wav"));
    for (const char *row : rows) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rowShape(c, row), shapes[row]);
    }
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(engineClips(line), lines[line]);
    }
    EXPECT_EQ(c.timeAxisAction()->getTimeLineMute(), 1);
    EXPECT_FALSE(c.outlets().audioCheckView2->isHidden());
    ASSERT_NE(c.settingFormController()->saveInfo(), nullptr);
    EXPECT_EQ(c.settingFormController()->saveInfo()->fileName, "Holiday");
    EXPECT_EQ(c.settingFormController()->saveInfo()->outputPath, temp("exports"));
    EXPECT_FALSE(c.outlets().window->undoManager()->canUndo());

    // A clip dropped on the overlay row now is placed in the preview's size,
    // as in the first window.
    placeItem(c, kVideo, c.videosData()[0], "AxisVideoB", 60);
    const auto overlay = engineClips(1);
    ASSERT_EQ(overlay.size(), 3u);
    EXPECT_EQ(overlay.back().show, lines[1][1].show);
}

}  // namespace

namespace {

// The caption parameters the engine reports for the caption row's first item.
struct EngineCaption {
    std::string text;
    int fontStyle = 0;
    uint32_t color = 0;
    int x = 0, y = 0, alignment = 0, horizontal = 0, vertical = 0;
    bool operator==(const EngineCaption &) const = default;
};

EngineCaption engineCaption(MainController &c)
{
    EngineCaption caption;
    const auto records = c.timeParentView()->getTimeViewByID("AxisText")->getViewData();
    const auto text = records.empty() ? nullptr : records.front()->textInfo();
    if (!text)
        return caption;
    SubtitleItem item{};
    if (CutEngine_getSubtitleEffectParam(text->instanceID, &item) != 0)
        return caption;
    caption = {item.text,          item.fontStyle,     item.fontColor,         item.x, item.y,
               item.textAlignment, item.horizontalAlignment, item.verticalAlignment};
    return caption;
}

VRXtimeImageView *itemView(MainController &c, const char *row, int index)
{
    const QList<VRXtimeImageView *> views = c.timeRowData(row);
    return index < views.size() ? views[index] : nullptr;
}

std::shared_ptr<EffectInfo> effectTemplate(int id)
{
    auto effect = std::make_shared<EffectInfo>();
    effect->effectID = id;
    return effect;
}

// Every kind of edit the panels make survives the round trip: crop aspect,
// rectangle and flip, rotation, two effects, brightness, volume and fades, a
// transition, a styled caption, the export target with its split.
TEST_F(ProjectRoundTripEngineTest, EveryPanelsEditSurvivesTheRoundTripIntoTheEngine)
{
    const QString path = temp("edits.QXProj");
    std::array<std::vector<EngineClip>, 3> lines;
    EngineCaption caption;
    {
        MainController &c = startWithTimeline();
        const MainWindow &w = c.outlets();
        c.setSelectedButtonIndex(kVideo);
        c.addFileToView({fixture("clip.mp4")});
        c.setSelectedButtonIndex(kAudio);
        c.addFileToView({fixture("tone.wav")});
        ASSERT_EQ(c.videosData().size(), 1u);
        placeItem(c, kVideo, c.videosData()[0], "AxisVideo", 0);
        placeItem(c, kVideo, c.videosData()[0], "AxisVideo", 6);
        placeItem(c, kAudio, c.audioData()[0], "AxisAudio", 0);

        // The first clip through its panels.
        VRXtimeImageView *first = itemView(c, "AxisVideo", 0);
        ASSERT_NE(first, nullptr);
        c.selectItemView_andDataInfo(first, first->getViewDataInfo());
        ASSERT_NE(c.videoInfo(), nullptr);
        w.aspectCombobox->selectItemAtIndex(1);
        c.cropHorizontalButtonClick();
        // A crop rectangle dragged on the preview: the engine takes it and
        // reports the edit, and the clip reads it back.
        ASSERT_EQ(CutEngine_SetCropRect(c.videoInfo()->itemId, 40, 24, 200, 112), 0);
        PlayVideo::playVideoEnd(CUTENGINE_MSG_CROP_EDITED, 0);
        QCoreApplication::processEvents();
        ASSERT_NE(c.videoInfo()->cropInfo, nullptr);
        EXPECT_EQ(QRect(c.videoInfo()->cropInfo->x, c.videoInfo()->cropInfo->y, c.videoInfo()->cropInfo->w,
                        c.videoInfo()->cropInfo->h),
                  QRect(40, 24, 200, 112));
        c.clockwiseButtonClick();
        for (int id : {1013, 1014}) {
            const auto effect = effectTemplate(id);
            c.setCurrentEffectInfo(effect);
            c.addEffectButtonClick();
        }
        ASSERT_EQ(c.videoInfo()->effectData.size(), 2u);
        w.brightnessSlider->setIntValue(30);
        c.refleshBrightness();
        w.audioVolumeSlider->setIntValue(60);
        c.refleshAudioVolume();
        w.fadeInSlider->setIntValue(2);
        c.refleshFadeIn();
        w.fadeOutSlider->setIntValue(3);
        c.refleshFadeOut();

        // A transition template dropped on the first clip, then set to 2 s
        // with its slider.
        auto crossfade = std::make_shared<TransitionInfo>();
        crossfade->effectID = 90030;
        c.setSelectedButtonIndex(VRXtimeAxisDataInfo::kTransition);
        const auto dropped = c.templateDataInfo(QVariant::fromValue(crossfade));
        VRXtimeAxisView *mainRow = c.timeParentView()->getVideoTimeView();
        VRXtimeImageView *dropTarget = mainRow->setTransferRect(first->geometry(), *dropped);
        ASSERT_EQ(dropTarget, first);
        c.timeAxisViewDidAddTransition(dropTarget);
        const auto record = first->getDataInfo();
        ASSERT_GT(record->transitionInstanceID, 0);
        w.transitionSlider->setIntValue(2);
        c.refleshTransitionSlider();
        c.finishRefreshTransitionSlider();
        ASSERT_EQ(record->transitionTimeLen, 2.0f);

        // A caption with text, bold + underline, a colour, alignment 2 and position 31.
        auto style = std::make_shared<TextInfo>();
        style->effectID = 99000;
        style->imageName = "Caption";
        c.setSelectedButtonIndex(VRXtimeAxisDataInfo::kText);
        const auto captionRecord = c.templateDataInfo(QVariant::fromValue(style));
        captionRecord->currStartTime = 1;
        c.timeParentView()->getTimeViewByID("AxisText")->addItem(captionRecord);
        VRXtimeImageView *captionView = itemView(c, "AxisText", 0);
        ASSERT_NE(captionView, nullptr);
        c.selectItemView_andDataInfo(captionView, captionView->getViewDataInfo());
        ASSERT_NE(c.textInfo(), nullptr);
        w.contextTextField->setPlainText("Holiday at sea");
        c.changeFont(QFont("Helvetica"), fontpanel::kBoldTrait);
        c.textUnderlineButtonClick();
        c.textColorWellClick(QColor(0, 128, 255));
        c.textRightButtonClick(w.textRightButton);
        c.textRightButtonClick(w.textRightButton1);
        EXPECT_EQ(c.textInfo()->fontStyle, 5);
        EXPECT_EQ(c.textInfo()->alignment, 2);
        EXPECT_EQ(c.textInfo()->postion, 31);

        c.timeAxisAction()->setTimeLineMute(1);
        auto target = std::make_shared<SaveInfo>();
        target->fileName = "Holiday";
        target->outputPath = temp("exports");
        target->splitTime = 20;
        c.settingFormController()->setSaveInfo(target);
        ASSERT_TRUE(alerts_.empty());

        for (int line = 0; line < 3; ++line)
            lines[line] = engineClips(line);
        ASSERT_EQ(lines[0].size(), 2u);
        EXPECT_EQ(lines[0][0].effects, 2);
        // The edits reached the engine: the first clip differs from the untouched second.
        EXPECT_NE(lines[0][0].adjust, lines[0][1].adjust);
        EXPECT_NE(lines[0][0].audio, lines[0][1].audio);
        EXPECT_NE(lines[0][0].rotate, lines[0][1].rotate);
        EXPECT_EQ(lines[0][0].crop, (std::array<int, 4>{40, 24, 200, 112}));
        caption = engineCaption(c);
        EXPECT_EQ(caption.text, "Holiday at sea");

        panelAnswer_ = path;
        c.saveClick();
        ASSERT_TRUE(c.isProjectSaved());
        controller_.reset();
    }

    MainController &c = openInFreshWindow(path);
    ASSERT_EQ(c.projectName(), path);
    EXPECT_TRUE(alerts_.empty());
    // Right after opening every transition is in the engine.
    int transitions = 0;
    for (const auto &record : c.timeParentView()->getTimeViewByID("AxisVideo")->getViewData())
        if (record->transitionID > 0) {
            ++transitions;
            EXPECT_GT(record->transitionInstanceID, 0);
        }
    EXPECT_EQ(transitions, 1);
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(engineClips(line), lines[line]);
    }
    EXPECT_EQ(engineCaption(c), caption);
    const auto firstRecord = c.timeParentView()->getTimeViewByID("AxisVideo")->getViewData().front();
    ASSERT_NE(firstRecord->videoInfo(), nullptr);
    EXPECT_EQ(firstRecord->videoInfo()->brightnessValue, 30);
    EXPECT_EQ(firstRecord->videoInfo()->audioInfo->volumeValue, 60);
    EXPECT_EQ(firstRecord->transitionTimeLen, 2.0f);
    EXPECT_FALSE(c.outlets().audioCheckView2->isHidden());
    EXPECT_FALSE(c.outlets().window->undoManager()->canUndo());

    SettingFormController *dialog = c.settingFormController();
    dialog->showWindowModal();
    EXPECT_EQ(dialog->movieName()->text(), "Holiday");
    EXPECT_EQ(dialog->savePath()->text(), temp("exports"));
    EXPECT_EQ(dialog->cmbSplit()->stringValue(), "20 Minute");
    dialog->settingCancel();
}

}  // namespace

namespace {

// Rows a little longer than the engine's lines (1024 items each): each row
// keeps all its items, the engine holds 1024 of each line, and the one
// alert after opening counts what was left out on every row, captions as
// clips. (Written by crafted_projects.py: the archive writer takes long
// over so many records.)
TEST_F(ProjectRoundTripEngineTest, RowsLongerThanTheEnginesLinesAreKeptAndCountedInOneAlert)
{
    const QString path = temp("long.QXProj");
    const std::string clip = fixture("clip.mp4").toStdString(), tone = fixture("tone.wav").toStdString();
    const auto made = testsupport::Run({"/usr/bin/python3", CUTDESK_CRAFTED_PROJECTS, "--long-rows",
                                        path.toStdString(), "AxisVideo", "1030", clip, "AxisVideoB", "1026", clip,
                                        "AxisText", "1025", "-", "AxisAudio", "1027", tone},
                                       {{}, true});
    ASSERT_EQ(made.status, 0) << made.errors;

    MainController &c = openInFreshWindow(path);
    ASSERT_TRUE(testsupport::WaitUntil(20000, [&] {
        QCoreApplication::processEvents();
        return !c.isAddProject();
    }));
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].messageText, "Information:");
    EXPECT_EQ(alerts_[0].informativeText.toStdString(),
              "12 clips of the timeline could not be added to the preview and the export: the engine refused them. "
              "They stay on the timeline and in the project.\n"
              "The main video row: 6 of its 1030 clips (the engine takes 1024 on a row).\n"
              "The second video row: 2 of its 1026 clips (the engine takes 1024 on a row).\n"
              "The caption row: 1 of its 1025 captions (the engine takes 1024 on a row).\n"
              "The audio row: 3 of its 1027 clips (the engine takes 1024 on a row).");
    const struct {
        const char *row;
        int items, line;
    } rows[] = {{"AxisVideo", 1030, 0}, {"AxisVideoB", 1026, 1}, {"AxisText", 1025, 10003}, {"AxisAudio", 1027, 2}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(c.timeRowData(r.row).size(), r.items);
        EXPECT_EQ(CutEngine_GetTimelineItemCount(r.line), 1024);
    }
    // Saved again, the project keeps every item.
    c.saveClick();
    const auto saved = openProjectFile(path);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->videoAViewsInfo.size(), 1030u);
    EXPECT_EQ(saved->textViewsInfo.size(), 1025u);
}

}  // namespace
