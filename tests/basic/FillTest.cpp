// How the Basic editor fills the converter's items from a file node: one
// table of the edge cases over the shared steps, the preview fill, the live
// edits' rewrite and the crop read-back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "MediaItemFill.h"
#include "NodeInfo.h"

namespace {

using reelshift::MediaItem;

// Builds file nodes in memory, passes them to MediaItemFill and compares the resulting items field
// by field or byte by byte; no media file is opened. The defaults here describe a plain clip with
// a picture and one audio stream, so a test names only what it varies, and nodeOf turns that into
// a node with a probe record. Items are then filled from the node, rewritten after edits, or read
// back into it. The last test checks the node's own setters, without any item.
struct Source {
    std::string path = "/media/clip.mp4";
    int picture = 1;       // m_bVideoStream
    int audioStreams = 1;  // m_AudioSteamCnt
    int64_t duration = 20000000;
    int selectAudioStream = 0;
    int effectModel = 0;
    int trimStart = 0, trimEnd = 0;
};

// The crop is set to the same 320 by 240 as the probed picture, so a node starts with the whole
// frame, and the preview cases can expect that size whatever else they vary.
NodeInfoPtr nodeOf(const Source &s)
{
    auto node = std::make_shared<NodeInfo>();
    node->setType(1);
    node->setInputFilename(s.path);
    // The empty braces zero the members not set below, so no stray values get into the record that
    // the preview test later compares as raw bytes.
    reelshift::DECODER_INFO info{};
    info.m_Duration = s.duration;
    info.m_bVideoStream = s.picture;
    info.m_AudioSteamCnt = s.audioStreams;
    info.m_Width = 320;
    info.m_Height = 240;
    node->setDecoderInfo(&info);
    node->setSelectAudioStream(s.selectAudioStream);
    node->effectSettingInfo()->setEffectModel(s.effectModel);
    node->trimSettingInfo()->setStartTime(s.trimStart);
    node->trimSettingInfo()->setEndTime(s.trimEnd);
    node->cropSettingInfo()->setW(320);
    node->cropSettingInfo()->setH(240);
    return node;
}

TEST(BasicFill, EdgeCasesOfThePreviewFill)
{
    // The fields after source are the expected item values. Effect models 1, 2 and 3 map to 1036,
    // 1034 and 1035, which is not in numeric order, and a model outside that range gives 0. The
    // extension matches in all small or all capital letters, so "Mp3" still counts as video.
    struct Case {
        const char *name;
        Source source;
        int videoDisable, audioDisable, audioStreamIndex, effectId;
        int64_t start, end;
    } cases[] = {
        {"no audio stream", {.audioStreams = 0}, 0, 1, 0, 0, 0, 20000000},
        {"default stream", {}, 0, 0, 0, 0, 0, 20000000},
        {"second stream", {.audioStreams = 2, .selectAudioStream = 1}, 0, 0, 1, 0, 0, 20000000},
        {"sound off", {.selectAudioStream = -1}, 0, 1, 0, 0, 0, 20000000},
        {"mp3 with a picture", {.path = "/m/song.mp3"}, 1, 0, 0, 0, 0, 20000000},
        {"MP3", {.path = "/m/song.MP3"}, 1, 0, 0, 0, 0, 20000000},
        {"wma", {.path = "/m/song.wma"}, 1, 0, 0, 0, 0, 20000000},
        {"Mp3 is no audio file", {.path = "/m/song.Mp3"}, 0, 0, 0, 0, 0, 20000000},
        {"mp3 folder, not extension", {.path = "/m/x.mp3/clip"}, 0, 0, 0, 0, 0, 20000000},
        {"no picture", {.picture = 0}, 1, 0, 0, 0, 0, 20000000},
        {"grey", {.effectModel = 1}, 0, 0, 0, 1036, 0, 20000000},
        {"emboss", {.effectModel = 2}, 0, 0, 0, 1034, 0, 20000000},
        {"old film", {.effectModel = 3}, 0, 0, 0, 1035, 0, 20000000},
        {"effect 4", {.effectModel = 4}, 0, 0, 0, 0, 0, 20000000},
        {"effect -1", {.effectModel = -1}, 0, 0, 0, 0, 0, 20000000},
        {"trim does not apply", {.trimStart = 5, .trimEnd = 12}, 0, 0, 0, 0, 0, 20000000},
    };
    for (const Case &c : cases) {
        const NodeInfoPtr node = nodeOf(c.source);
        std::vector<MediaItem> items(2);
        // Starts at a wrong value, so the 1 expected below proves that the fill sets the count
        // rather than adding to it or leaving it alone.
        int count = 7;
        ASSERT_TRUE(MediaItemFill::fillPreview(items.data(), &count, *node)) << c.name;
        const MediaItem &item = items[0];
        EXPECT_EQ(count, 1) << c.name;
        EXPECT_EQ(item.m_cbsize, 2748) << c.name;
        EXPECT_STREQ(item.m_FileName, c.source.path.c_str()) << c.name;
        EXPECT_EQ(item.m_MediaType, 0) << c.name;
        EXPECT_EQ(std::memcmp(&item.m_Info, node->decoderInfo(), sizeof item.m_Info), 0) << c.name;
        EXPECT_EQ(item.m_VideoDisable, c.videoDisable) << c.name;
        EXPECT_EQ(item.m_AudioDisable, c.audioDisable) << c.name;
        EXPECT_EQ(item.m_audioStreamIndex, c.audioStreamIndex) << c.name;
        EXPECT_EQ(item.m_EffectID, c.effectId) << c.name;
        // For the trim case, 5 and 12 on the node still give 0 and 20000000, the whole probed
        // duration.
        EXPECT_EQ(item.m_MediaStartPos, c.start) << c.name;
        EXPECT_EQ(item.m_MediaEndPos, c.end) << c.name;
        EXPECT_EQ(item.m_cropW, 320) << c.name;
        EXPECT_EQ(item.m_cropH, 240) << c.name;
    }
}

TEST(BasicFill, TheCropGoesToTheSinkBeforeItIsStored)
{
    const NodeInfoPtr node = nodeOf({});
    node->cropSettingInfo()->setX(4);
    node->cropSettingInfo()->setY(6);
    std::vector<MediaItem> items(1);
    int count = 0;
    int calls = 0;
    // The sink runs inside fillPreview and captures items by reference, so it sees the item as it
    // stands at that moment: the crop's x arrives as 4 while the item still holds 0.
    MediaItemFill::fillPreview(items.data(), &count, *node, [&](int x, int y, int w, int h) {
        ++calls;
        EXPECT_EQ(items[0].m_cropX, 0);  // not stored yet
        EXPECT_EQ(x, 4);
        EXPECT_EQ(y, 6);
        EXPECT_EQ(w, 320);
        EXPECT_EQ(h, 240);
    });
    // Without this count, a sink that was never called would pass, since its expectations would
    // not run.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(items[0].m_cropX, 4);
}

TEST(BasicFill, ALiveEditChangesExactlyItsFields)
{
    const NodeInfoPtr node = nodeOf({.selectAudioStream = 0});
    std::vector<MediaItem> items(2);
    int count = 0;
    ASSERT_TRUE(MediaItemFill::fillPreview(items.data(), &count, *node));
    // The second item is made equal to the first, so the rewrite below can be checked on both
    // entries of the array.
    items[1] = items[0];
    const std::vector<MediaItem> before = items;

    // Every edit the panels make, and fields no live edit may touch.
    EffectSettingInfo &effect = *node->effectSettingInfo();
    // Three different values, so a mix-up between these fields would show.
    effect.setBrightness(11), effect.setContrast(12), effect.setSaturation(13);
    effect.setRotateAngle(270), effect.setRotateFlipX(1), effect.setRotateFlipY(1), effect.setEffectModel(2);
    CropSettingInfo &crop = *node->cropSettingInfo();
    crop.setX(1), crop.setY(2), crop.setW(30), crop.setH(40), crop.setZoom(3);
    // A preview fill would turn these two into a disabled sound and a new file name; here they
    // must leave the items' bytes as they were.
    node->setSelectAudioStream(-1);
    node->setInputFilename("/elsewhere.mp4");
    MediaItemFill::rewriteLiveEdits(items.data(), 2, *node);

    // The fields the rewrite may change, each checked as four bytes at its offset. Zoom 3 lands in
    // m_ViewType, and effect model 2 arrives as 1034.
    struct Changed {
        size_t offset;
        int32_t value;
    } const changed[] = {
        {offsetof(MediaItem, m_RotateAngle), 270}, {offsetof(MediaItem, m_RotateFlip_X), 1},
        {offsetof(MediaItem, m_RotateFlip_Y), 1},  {offsetof(MediaItem, m_cropX), 1},
        {offsetof(MediaItem, m_cropY), 2},         {offsetof(MediaItem, m_cropW), 30},
        {offsetof(MediaItem, m_cropH), 40},        {offsetof(MediaItem, m_ViewType), 3},
        {offsetof(MediaItem, m_satruation), 13},   {offsetof(MediaItem, m_brightness), 11},
        {offsetof(MediaItem, m_Contrast), 12},     {offsetof(MediaItem, m_EffectID), 1034},
    };
    for (int i = 0; i < 2; ++i) {
        const auto *now = reinterpret_cast<const unsigned char *>(&items[i]);
        const auto *was = reinterpret_cast<const unsigned char *>(&before[i]);
        std::vector<bool> edited(sizeof(MediaItem), false);
        for (const Changed &c : changed) {
            int32_t value = 0;
            std::memcpy(&value, now + c.offset, 4);
            EXPECT_EQ(value, c.value) << "item " << i << " offset " << c.offset;
            for (size_t b = 0; b < 4; ++b)
                edited[c.offset + b] = true;
        }
        // Every byte outside the listed fields must equal the snapshot, so an unexpected write to
        // any other field fails. The assert stops at the first difference instead of reporting
        // each byte.
        for (size_t b = 0; b < sizeof(MediaItem); ++b) {
            if (!edited[b]) {
                ASSERT_EQ(now[b], was[b]) << "item " << i << " byte " << b;
            }
        }
    }
}

TEST(BasicFill, CropReadBackAndRefusedNodes)
{
    const NodeInfoPtr node = nodeOf({});
    MediaItem first{};
    first.m_cropX = 5, first.m_cropY = 6, first.m_cropW = 70, first.m_cropH = 80;
    MediaItemFill::readCropBack(first, *node);
    const CropSettingInfo &crop = *node->cropSettingInfo();
    EXPECT_EQ(crop.x(), 5);
    EXPECT_EQ(crop.y(), 6);
    EXPECT_EQ(crop.w(), 70);
    EXPECT_EQ(crop.h(), 80);
    EXPECT_EQ(crop.videoWidth(), 0);  // the rest stays

    // No probe record, or a path the item cannot hold whole: nothing filled.
    std::vector<MediaItem> items(1);
    // Not zero, so the check after the refused fill shows that the count is reset.
    int count = 5;
    NodeInfo bare;
    bare.setInputFilename("/a.mp4");
    EXPECT_FALSE(MediaItemFill::fillPreview(items.data(), &count, bare));
    EXPECT_EQ(count, 0);
    // The slash and 1022 letters make 1023 characters, or 1024 bytes with the closing null: the
    // longest path accepted. One more letter is refused below.
    const NodeInfoPtr longest = nodeOf({.path = "/" + std::string(1022, 'a')});
    EXPECT_TRUE(MediaItemFill::fillPreview(items.data(), &count, *longest));
    const NodeInfoPtr tooLong = nodeOf({.path = "/" + std::string(1023, 'a')});
    EXPECT_FALSE(MediaItemFill::fillPreview(items.data(), &count, *tooLong));
    EXPECT_EQ(count, 0);
    // The longest path had just been filled into this item, so an empty name shows that a refusal
    // also clears what was there.
    EXPECT_EQ(items[0].m_FileName[0], '\0');
}

TEST(BasicFill, NodeRecords)
{
    NodeInfo node;
    EXPECT_TRUE(node.getIsSelected());
    EXPECT_EQ(node.getType(), 0);
    EXPECT_EQ(node.getInputFilename(), "");
    EXPECT_EQ(node.decoderInfo(), nullptr);
    EXPECT_TRUE(node.getChildNode().empty());
    EXPECT_EQ(node.getKey(), "");
    node.setInputFilename("/x.mp4");
    // An empty name is ignored and the earlier path stays.
    node.setInputFilename("");
    EXPECT_EQ(node.getInputFilename(), "/x.mp4");
    node.addChildNode(nullptr);
    EXPECT_TRUE(node.getChildNode().empty());
    node.displayInfo().setSource("x.mp4");
    node.displayInfo().setSource("");
    EXPECT_EQ(node.displayInfo().source(), "x.mp4");
    node.displayInfo().setOrgLen("1");
    // Unlike the source above, this field accepts an empty text, so it can be cleared.
    node.displayInfo().setOrgLen("");
    EXPECT_EQ(node.displayInfo().orgLen(), "");
    const auto copy = node.effectSettingInfo()->copy();
    // Changing the copy must not reach the node's own settings, whose brightness stays 0.
    copy->setBrightness(9);
    EXPECT_EQ(node.effectSettingInfo()->brightness(), 0);
}

}  // namespace
