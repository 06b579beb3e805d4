// A project saved and opened again with the real engine: lists, rows built
// through the editor's own operations (two clips on the main row, a picture
// and a clip on the overlay row, a sound on the audio row), the timeline muted and an
// export target; the second main window rebuilds the same rows in a new
// engine project after the first one's release emptied the engine.
#include "ShellFixture.h"

#include "CutDeskInfo.h"
#include "ImageInfo.h"
#include "MediaImportRules.h"
#include "PlayVideo.h"
#include "SaveInfo.h"
#include "TestSupport.h"
#include "VideoInfo.h"
#include "VRXtimeAxisDataInfo.h"
#include "VRXtimeAxisView.h"
#include "VRXtimeParentView.h"
#include "cutengine/CutEngine.h"

#include <QUndoStack>

#include <array>

namespace {

using namespace mediaimport;

QString fixture(const char *name)
{
    return QString::fromStdString(testsupport::Fixture(name));
}

// What the engine holds on one line: per item its id's times and show
// rectangle.
struct EngineItem {
    int64_t inPoint = 0, start = 0, end = 0;
    std::array<int, 4> showRect{};
    bool operator==(const EngineItem &) const = default;
};

std::vector<EngineItem> engineLine(int line)
{
    std::vector<EngineItem> items;
    const int count = CutEngine_GetTimelineItemCount(line);
    for (int i = 0; i < count; ++i) {
        const int id = CutEngine_GetTimelineItemIDByIndex(i, line);
        EngineItem item;
        CutEngine_GetVideoTime(id, &item.inPoint, &item.start, &item.end);
        CutEngine_GetShowRect(id, &item.showRect[0], &item.showRect[1], &item.showRect[2], &item.showRect[3]);
        items.push_back(item);
    }
    return items;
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

using ProjectRoundTripEngineTest = ShellFixture;

TEST_F(ProjectRoundTripEngineTest, ASavedProjectOpensInAFreshWindowWithTheSameListsRowsAndEngineProject)
{
    const char *const rows[] = {"AxisVideo", "AxisVideoB", "AxisText", "AxisAudio"};
    const QString path = temp("trip.QXProj");
    std::map<std::string, RowShape> shapes;
    std::array<std::vector<EngineItem>, 3> lines;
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

        const auto place = [&](int kind, const keyedarchive::ArchivablePtr &entry, const char *row, float start) {
            c.setSelectedButtonIndex(kind);
            const auto record = c.initVRXtimeAxisDataInfo(entry);
            ASSERT_NE(record, nullptr);
            record->currStartTime = start;
            c.timeParentView()->getTimeViewByID(row)->addItem(record);
        };
        place(kVideo, c.videosData()[0], "AxisVideo", 0);
        place(kVideo, c.videosData()[0], "AxisVideo", 6);
        place(kPicture, c.imagesData()[0], "AxisVideoB", 1);
        place(kVideo, c.videosData()[0], "AxisVideoB", 40);
        place(kAudio, c.audioData()[0], "AxisAudio", 0);
        c.timeAxisAction()->setTimeLineMute(1);
        auto target = std::make_shared<SaveInfo>();
        target->fileName = "Holiday";
        target->outputPath = temp("exports");
        c.settingFormController()->setSaveInfo(target);
        ASSERT_TRUE(alerts_.empty());

        for (const char *row : rows)
            shapes[row] = rowShape(c, row);
        for (int line = 0; line < 3; ++line)
            lines[line] = engineLine(line);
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

    MainController &c = startWithTimeline();
    ASSERT_TRUE(c.application_openFiles({path}));
    ASSERT_TRUE(testsupport::WaitUntil(20000, [&] {
        QCoreApplication::processEvents();
        return c.projectName() == path;
    }));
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
        EXPECT_EQ(engineLine(line), lines[line]);
    }
    EXPECT_EQ(c.timeAxisAction()->getTimeLineMute(), 1);
    EXPECT_FALSE(c.outlets().audioCheckView2->isHidden());
    ASSERT_NE(c.settingFormController()->saveInfo(), nullptr);
    EXPECT_EQ(c.settingFormController()->saveInfo()->fileName, "Holiday");
    EXPECT_EQ(c.settingFormController()->saveInfo()->outputPath, temp("exports"));
    EXPECT_FALSE(c.outlets().window->undoManager()->canUndo());

    // A clip dropped on the overlay row now is placed in the preview's size,
    // as in the first window.
    c.setSelectedButtonIndex(kVideo);
    const auto record = c.initVRXtimeAxisDataInfo(c.videosData()[0]);
    ASSERT_NE(record, nullptr);
    record->currStartTime = 60;
    c.timeParentView()->getTimeViewByID("AxisVideoB")->addItem(record);
    const auto overlay = engineLine(1);
    ASSERT_EQ(overlay.size(), 3u);
    EXPECT_EQ(overlay.back().showRect, lines[1][1].showRect);
}

}  // namespace
