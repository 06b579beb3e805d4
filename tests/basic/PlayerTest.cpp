// The Basic editor's player over the recording converter layer: play and
// resume, the tick's read-out and rewind rule, the end, stops, seeks from the
// slider, ticks inside a modal dialog and snapshots.
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>
#include <QWidget>

#include "PlayVideo.h"
#include "PlayVideoAction.h"
#include "PreviewFixture.h"
#include "TestSupport.h"

namespace previewtest {
namespace {

class BasicPlayer : public PreviewTest, public PlayVideoActionDelegate {
protected:
    BasicPlayer()
    {
        view_.resize(320, 240);
        player_.setVideoView(&view_);
        player_.setPlaySlider(&slider_);
        player_.setLableTime(&label_);
        player_.setDelegate(this);
    }
    bool answersPlayVideoEnd() const override { return true; }
    void playVideoEnd() override { ++ends_; }

    // A started preview of a file of `seconds`, the calls so far forgotten.
    void start(double seconds)
    {
        fake().duration = static_cast<int64_t>(seconds * 1000000);
        player_.playEffectVideo(*fileNode());
        ASSERT_TRUE(player_.isPlaying());
        fake().ClearCalls();
    }

    QWidget view_;
    QSlider slider_;
    QLineEdit label_;
    int ends_ = 0;
    PlayVideoAction player_;
};

TEST_F(BasicPlayer, StartSetsTheSliderAndOneTimer)
{
    start(10);
    EXPECT_EQ(slider_.minimum(), 0);
    EXPECT_EQ(slider_.maximum(), 10);
    EXPECT_EQ(slider_.value(), 0);
    ASSERT_NE(player_.timer(), nullptr);
    EXPECT_EQ(player_.timer()->interval(), 500);
    QTimer *const timer = player_.timer();

    player_.playEffectVideo(*fileNode());  // play twice resumes
    EXPECT_EQ(fake().CallNames(), std::vector<std::string>{"Reelshift_Resume"});
    EXPECT_EQ(player_.timer(), timer);
    player_.pauseVideo();
    player_.playEffectVideo(*fileNode());  // play after pause resumes too
    EXPECT_EQ(fake().Count("Reelshift_Render"), 0);
    EXPECT_EQ(fake().Count("Reelshift_Resume"), 2);
    EXPECT_EQ(player_.timer(), timer);
}

TEST_F(BasicPlayer, RefusedStartChangesNothing)
{
    slider_.setRange(0, 99);
    slider_.setValue(42);
    fake().SetResult("Reelshift_Render", -1);
    player_.playEffectVideo(*fileNode());
    EXPECT_FALSE(player_.isPlaying());
    EXPECT_EQ(player_.timer(), nullptr);
    EXPECT_EQ(slider_.value(), 42);
    EXPECT_EQ(slider_.maximum(), 99);
}

TEST_F(BasicPlayer, RewindRule)
{
    struct Case {
        double length, position;
        bool rewinds;
    } cases[] = {
        {10, 9.2, true}, {10, 9.0, false}, {10, 8.6, false}, {10, 10.5, true}, {10, 0, false},
        {0.8, 0, true},  {0.8, 0.5, true},
    };
    for (const Case &c : cases) {
        fake().Reset();
        PlayVideoAction player;
        player.setVideoView(&view_);
        fake().duration = static_cast<int64_t>(c.length * 1000000);
        player.playEffectVideo(*fileNode());
        fake().currentTime = static_cast<int64_t>(c.position * 1000000);
        fake().ClearCalls();
        player.getVideoCurrentTime();
        EXPECT_EQ(fake().Count("Reelshift_RenderSeek"), c.rewinds ? 1 : 0) << c.length << " " << c.position;
        if (c.rewinds) {
            EXPECT_EQ(fake().CallTexts().back(), "Reelshift_RenderSeek(0)");
        }
    }
}

// The layer's seek plays on from the new place, also from a pause: a paused
// preview that the tick sends back to its start, or that the slider moves,
// is paused again and stays paused; a playing one is not.
TEST_F(BasicPlayer, ASeekKeepsAPausedPreviewPaused)
{
    const auto transport = [] {
        std::vector<std::string> calls;
        for (const std::string &call : fake().CallTexts())
            if (call.rfind("Reelshift_RenderSeek", 0) == 0 || call == "Reelshift_Pause()" ||
                call == "Reelshift_Resume()")
                calls.push_back(call);
        return calls;
    };
    start(6);
    player_.pauseVideo();
    fake().currentTime = 5200000;  // paused in the last second
    fake().ClearCalls();
    player_.getVideoCurrentTime();
    EXPECT_EQ(transport(), (std::vector<std::string>{"Reelshift_RenderSeek(0)", "Reelshift_Pause()"}));

    fake().ClearCalls();
    slider_.setValue(3);
    EXPECT_EQ(transport(), (std::vector<std::string>{"Reelshift_RenderSeek(3000000)", "Reelshift_Pause()"}));
    fake().ClearCalls();
    player_.setCurrentTime(2);
    EXPECT_EQ(transport(), (std::vector<std::string>{"Reelshift_RenderSeek(2000000)", "Reelshift_Pause()"}));

    player_.playEffectVideo(*fileNode());  // resumed: seeks play on
    fake().currentTime = 5500000;
    fake().ClearCalls();
    player_.getVideoCurrentTime();
    EXPECT_EQ(transport(), std::vector<std::string>{"Reelshift_RenderSeek(0)"});
    fake().ClearCalls();
    slider_.setValue(4);
    EXPECT_EQ(transport(), std::vector<std::string>{"Reelshift_RenderSeek(4000000)"});

    player_.stopPlay();  // a new start plays
    player_.playEffectVideo(*fileNode());
    fake().currentTime = 5500000;
    fake().ClearCalls();
    player_.getVideoCurrentTime();
    EXPECT_EQ(transport(), std::vector<std::string>{"Reelshift_RenderSeek(0)"});
}

TEST_F(BasicPlayer, TickShowsThePositionWithoutSeeking)
{
    start(3725);
    fake().currentTime = 61500000;
    player_.getVideoCurrentTime();
    EXPECT_EQ(slider_.value(), 61);
    EXPECT_EQ(label_.text(), "00:01:01|01:02:05");
    EXPECT_EQ(fake().Count("Reelshift_RenderSeek"), 0);

    slider_.setValue(100);  // a user's move seeks
    EXPECT_EQ(fake().CallTexts().back(), "Reelshift_RenderSeek(100000000)");
}

TEST_F(BasicPlayer, TheEndTellsTheDelegateAndIgnoresSeeks)
{
    start(10);
    label_.setText("x");
    fake().running = 0;
    player_.getVideoCurrentTime();
    EXPECT_EQ(ends_, 1);
    EXPECT_EQ(label_.text(), "00:00:00|00:00:00");
    player_.setCurrentTime(3);
    player_.pauseVideo();
    slider_.setValue(5);
    EXPECT_EQ(fake().Count("Reelshift_RenderSeek"), 0);
    EXPECT_EQ(fake().Count("Reelshift_Pause"), 0);
}

TEST_F(BasicPlayer, StopBeforeAStartCallsNothing)
{
    slider_.setRange(0, 50);
    slider_.setValue(20);
    player_.stopPlay();
    EXPECT_TRUE(fake().CallTexts().empty());
    EXPECT_EQ(slider_.maximum(), 0);
    EXPECT_EQ(slider_.value(), 0);
    EXPECT_EQ(label_.text(), "00:00:00|00:00:00");
}

TEST_F(BasicPlayer, StopEndsTheTimerThenThePreview)
{
    start(10);
    player_.stopPlay();
    EXPECT_EQ(fake().CallNames(), (std::vector<std::string>{"Reelshift_Abort", "Reelshift_Destory"}));
    EXPECT_EQ(player_.timer(), nullptr);
    EXPECT_FALSE(player_.isPlaying());
    player_.playEffectVideo(*fileNode());  // a new start after the stop
    EXPECT_EQ(fake().Count("Reelshift_Render"), 1);
}

TEST_F(BasicPlayer, TicksGoOnInsideAModalDialog)
{
    start(10);
    fake().currentTime = 4000000;
    QDialog dialog;
    QTimer watch;  // closes the dialog once the player has ticked twice in it
    QObject::connect(&watch, &QTimer::timeout, &dialog, [&] {
        if (fake().Count("Reelshift_GetCurrentTime") >= 2)
            dialog.accept();
    });
    watch.start(10);
    dialog.exec();
    EXPECT_GE(fake().Count("Reelshift_GetCurrentTime"), 2);
    EXPECT_EQ(slider_.value(), 4);
}

TEST_F(BasicPlayer, Snapshots)
{
    testsupport::TempDir dir;
    start(10);
    EXPECT_EQ(player_.photoCurFile(QString::fromStdString(dir.File("none.png")), 4), 1);  // no frame
    fake().SetFrame(frameOf(8, 6));
    struct Case {
        const char *name;
        int type;
        QByteArray format;
    } cases[] = {{"00007.png", 4, "png"}, {"00008.jpg", 3, "jpeg"}, {"00009.bmp", 1, "bmp"}, {"00010.xyz", 1, "bmp"}};
    for (const Case &c : cases) {
        const QString path = QString::fromStdString(dir.File(c.name));
        ASSERT_EQ(player_.photoCurFile(path, c.type), 0) << c.name;
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), c.format) << c.name;
        EXPECT_EQ(reader.read().size(), QSize(8, 6)) << c.name;
    }
    // A "folder" that is a regular file cannot take the snapshot, even for root.
    QFile plain(QString::fromStdString(dir.File("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(player_.photoCurFile(plain.fileName() + "/00000.png", 4), 1);

    // A snapshot is a new file of its own: a link at its name, also one that
    // leads nowhere, is never written through, and a file there stays.
    const QString target = QString::fromStdString(dir.File("target.png"));
    const QString dangling = QString::fromStdString(dir.File("00011.png"));
    ASSERT_TRUE(QFile::link(target, dangling));
    EXPECT_EQ(player_.photoCurFile(dangling, 4), 1);
    EXPECT_FALSE(QFileInfo::exists(target)) << "written through the link";
    const QString kept = QString::fromStdString(dir.File("00007.png"));
    const qint64 size = QFileInfo(kept).size();
    fake().SetFrame(frameOf(16, 12));
    EXPECT_EQ(player_.photoCurFile(kept, 4), 1);
    EXPECT_EQ(QImageReader(kept).size(), QSize(8, 6));
    EXPECT_EQ(QFileInfo(kept).size(), size);
}

TEST_F(BasicPlayer, LiveEditsAndCropReadBackGoThroughTheBridge)
{
    start(10);
    const NodeInfoPtr node = fileNode();
    node->effectSettingInfo()->setContrast(-30);
    player_.updateMediaData(*node);
    EXPECT_EQ(player_.bridge().item(0).m_Contrast, -30);
    fake().Items()[0].m_cropW = 20;
    player_.cropInfo(*node);
    EXPECT_EQ(node->cropSettingInfo()->w(), 20);
}

}  // namespace
}  // namespace previewtest
