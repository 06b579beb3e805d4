// The preview half of the Basic editor's bridge over the recording converter
// layer: what reaches the layer at a start, the live edits, the crop
// read-back and its notification, lengths, seeks and the frame grab.
#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include "NotificationCenter.h"
#include "PlayVideo.h"
#include "PreviewFixture.h"

namespace previewtest {
namespace {

using BasicBridge = PreviewTest;

// A null or empty path is refused before the layer is asked. A path that does reach it gives a
// record only if the probe found a stream: one sound stream is enough, none at all gives null.
TEST_F(BasicBridge, ProbeEdgeCases)
{
    reelshift::DECODER_INFO nothing{};
    reelshift::DECODER_INFO soundOnly{};
    soundOnly.m_AudioSteamCnt = 1;
    fake().SetMediaInfo("/m/empty.mp4", nothing);
    fake().SetMediaInfo("/m/song.mp3", soundOnly);
    PlayVideo bridge;
    EXPECT_EQ(bridge.getMediaInfo(QString(), QStringLiteral("/tmp/t.bmp")), nullptr);
    EXPECT_EQ(bridge.getMediaInfo(QStringLiteral(""), QString()), nullptr);
    // The empty log shows that the two refusals above came from the bridge itself and not from the
    // layer's answer.
    EXPECT_TRUE(fake().CallTexts().empty());
    EXPECT_EQ(bridge.getMediaInfo(QStringLiteral("/m/empty.mp4"), QString()), nullptr);
    ASSERT_NE(bridge.getMediaInfo(QStringLiteral("/m/song.mp3"), QStringLiteral("")), nullptr);
    EXPECT_EQ(fake().CallTexts(), (std::vector<std::string>{
                                      "Reelshift_GetMediaInfo(\"/m/empty.mp4\", null, null, 0)",
                                      "Reelshift_GetMediaInfo(\"/m/song.mp3\", null, null, 1)"}));
}

// The recorded calls are compared as a whole list, so their order is checked too: the crop goes in
// before the render call, and the read-back function is registered after it. The node's x of 4
// joins the 64 by 48 crop that fileNode sets.
TEST_F(BasicBridge, StartPassesTheViewsAndSetsTheCropFirst)
{
    QWidget player;
    player.resize(400, 300);
    QWidget crop;
    crop.resize(200, 150);
    const NodeInfoPtr node = fileNode();
    node->cropSettingInfo()->setX(4);
    PlayVideo bridge;
    ASSERT_EQ(bridge.playVideo(*node, &player, &crop), 0);
    EXPECT_EQ(fake().CallTexts(), (std::vector<std::string>{"Reelshift_Render_SetCrop(4, 0, 64, 48)",
                                                            "Reelshift_Render(ptr, ptr, 400, 300, 1, ptr, 200, 150)",
                                                            "Reelshift_SetReadCropDataFunction(ptr)"}));
    // The layer gets the address of the bridge's own items, not a copy. That sharing is what lets
    // later edits and crop changes pass through memory, so the items must stay in place while a
    // preview runs.
    EXPECT_EQ(fake().Items(), &bridge.item(0));
    EXPECT_EQ(bridge.itemCount(), 1);
}

// With a picture count of 0 the crop widget is dropped: the layer sees null and a 0 by 0 size
// although a widget was given.
TEST_F(BasicBridge, FileWithoutPictureGetsNoCropViewAndRefusalsRegisterNothing)
{
    QWidget player;
    player.resize(400, 300);
    QWidget crop;
    PlayVideo bridge;
    ASSERT_EQ(bridge.playVideo(*fileNode("/m/song.mp4", 0), &player, &crop), 0);
    EXPECT_EQ(fake().CallTexts().at(1), "Reelshift_Render(ptr, ptr, 400, 300, 1, null, 0, 0)");

    fake().ClearCalls();
    // The render call is made to fail. The bridge hands back its -1 and must not register the crop
    // function for a preview that never began.
    fake().SetResult("Reelshift_Render", -1);
    EXPECT_EQ(bridge.playVideo(*fileNode(), &player, &crop), -1);
    EXPECT_EQ(fake().Count("Reelshift_SetReadCropDataFunction"), 0);
    EXPECT_EQ(bridge.itemCount(), 1);  // the items stay filled

    // A node without probe record starts nothing.
    fake().ClearCalls();
    EXPECT_EQ(bridge.playVideo(NodeInfo(), &player, &crop), -1);
    EXPECT_EQ(fake().Count("Reelshift_Render"), 0);
}

// An update counts only between a successful start and the stop. Before and after that span it
// makes no layer call.
TEST_F(BasicBridge, LiveEditsReachTheItemOnlyDuringAPreview)
{
    QWidget player;
    const NodeInfoPtr node = fileNode();
    PlayVideo bridge;
    node->effectSettingInfo()->setBrightness(50);
    bridge.updateMediaData(*node);  // before the first preview
    EXPECT_TRUE(fake().CallTexts().empty());

    ASSERT_EQ(bridge.playVideo(*node, &player, nullptr), 0);
    fake().ClearCalls();
    node->effectSettingInfo()->setRotateAngle(90);
    node->effectSettingInfo()->setEffectModel(2);
    node->cropSettingInfo()->setY(40);
    bridge.updateMediaData(*node);
    // Only the crop needs a call of its own. Rotation, effect and brightness are written into the
    // shared item, which is why the log holds a single entry.
    EXPECT_EQ(fake().CallTexts(), (std::vector<std::string>{"Reelshift_Render_SetCrop(0, 40, 64, 48)"}));
    EXPECT_EQ(bridge.item(0).m_RotateAngle, 90);
    // Model 2 of the node becomes 1034 in the item, so the two numberings must not be mixed.
    EXPECT_EQ(bridge.item(0).m_EffectID, 1034);
    EXPECT_EQ(bridge.item(0).m_brightness, 50);
    EXPECT_EQ(bridge.item(0).m_cropY, 40);

    bridge.stopPlay();
    fake().ClearCalls();
    node->effectSettingInfo()->setRotateAngle(180);
    bridge.updateMediaData(*node);  // after a stop
    EXPECT_TRUE(fake().CallTexts().empty());
    // The angle stays at 90 from the last update during the preview; the 180 set after the stop is
    // not taken over.
    EXPECT_EQ(bridge.item(0).m_RotateAngle, 90);
}

// The log must show the abort before the release, and the stop also brings the item count back to
// 0.
TEST_F(BasicBridge, StopAbortsThenFrees)
{
    QWidget player;
    PlayVideo bridge;
    ASSERT_EQ(bridge.playVideo(*fileNode(), &player, nullptr), 0);
    fake().ClearCalls();
    bridge.pausePlay();
    bridge.resume();
    bridge.stopPlay();
    EXPECT_EQ(fake().CallNames(), (std::vector<std::string>{"Reelshift_Pause", "Reelshift_Resume", "Reelshift_Abort",
                                                            "Reelshift_Destory"}));
    EXPECT_EQ(bridge.itemCount(), 0);
}

TEST_F(BasicBridge, LengthsSeeksAndTheEnd)
{
    QWidget player;
    PlayVideo bridge;
    // The layer's length differs from the record's 7000000, so the checks can tell which of the
    // two getLength returns.
    fake().duration = 12345678;
    ASSERT_EQ(bridge.playVideo(*fileNode("/m/a.mp4", 1, 7000000), &player, nullptr), 0);
    EXPECT_EQ(bridge.getLength(), 12345678.0);  // the layer's during a preview
    EXPECT_FALSE(bridge.isPlayVideoEnd());
    fake().currentTime = 3000000;
    EXPECT_EQ(bridge.getCurrentTime(), 3000000.0);
    fake().ClearCalls();
    // The fraction is cut off, not rounded: 2500000.9 is sent as 2500000, not 2500001.
    bridge.setCurrentTime(2500000.9);
    EXPECT_EQ(fake().CallTexts(), (std::vector<std::string>{"Reelshift_RenderSeek(2500000)"}));
    bridge.stopPlay();
    EXPECT_TRUE(bridge.isPlayVideoEnd());
    EXPECT_EQ(bridge.getLength(), 7000000.0);  // the last file's record after a stop
}

TEST_F(BasicBridge, FrameGrab)
{
    QWidget player;
    PlayVideo bridge;
    ASSERT_EQ(bridge.playVideo(*fileNode(), &player, nullptr), 0);
    // No frame has been set in the fake yet, so the grab fails and the bridge returns a null
    // image.
    EXPECT_TRUE(bridge.currentImage().isNull());  // refused
    fake().SetFrame(frameOf(5, 3));
    fake().ClearCalls();
    const QImage image = bridge.currentImage();
    // Asked with the record's size; the image has the size the layer reports.
    EXPECT_EQ(fake().CallTexts(),
              (std::vector<std::string>{"Reelshift_GetCurrentBitmap(null, 64, 48, ptr, ptr)"}));
    ASSERT_EQ(image.size(), QSize(5, 3));
    // This is the last pixel of the 5 by 3 frame. A wrong row length or colour order in the
    // conversion would show here.
    EXPECT_EQ(image.pixel(4, 2), qRgb(200, 100, 50));
}

TEST_F(BasicBridge, CropReadBackAndItsNotificationOnTheMainThread)
{
    QWidget player;
    QWidget crop;
    const NodeInfoPtr node = fileNode();
    PlayVideo bridge;
    ASSERT_EQ(bridge.playVideo(*node, &player, &crop), 0);
    // The values are written into the items the bridge shares with the layer, as if the crop had
    // been moved in the view. cropInfo then copies them to the node.
    fake().Items()[0].m_cropX = 8;
    fake().Items()[0].m_cropY = 6;
    fake().Items()[0].m_cropW = 40;
    fake().Items()[0].m_cropH = 30;
    bridge.cropInfo(*node);
    EXPECT_EQ(node->cropSettingInfo()->x(), 8);
    EXPECT_EQ(node->cropSettingInfo()->h(), 30);

    QObject context;
    std::vector<bool> onMain;
    notifications::NotificationCenter::defaultCenter().addObserver(
        &context, PlayVideo::kReadCropInfo,
        [&](const notifications::Notification &) { onMain.push_back(QThread::currentThread() == qApp->thread()); });
    // Fired on the main thread, the notification arrives before the call returns, so no event loop
    // is needed.
    ASSERT_TRUE(fake().FireCrop());
    EXPECT_EQ(onMain, std::vector<bool>{true});  // at once on the main thread
    ASSERT_TRUE(fake().FireCropFromThread());
    EXPECT_EQ(onMain.size(), 1u);  // handed over, not run on the layer's thread
    // The notification from the other thread waits in the main thread's queue; only this call
    // delivers it.
    QCoreApplication::processEvents();
    EXPECT_EQ(onMain, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace previewtest
