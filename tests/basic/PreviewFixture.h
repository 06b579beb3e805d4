// Shared by the preview tests: a file node as the tree makes it, the
// recording converter layer reset for each case and a Qt application.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>

#include "FakeReelshift.h"
#include "NodeInfo.h"
#include "TestApplication.h"

namespace previewtest {

inline NodeInfoPtr fileNode(const std::string &path = "/media/clip.mp4", int picture = 1, int64_t duration = 10000000)
{
    auto node = std::make_shared<NodeInfo>();
    node->setType(1);
    node->setInputFilename(path);
    reelshift::DECODER_INFO info{};
    info.m_Duration = duration;
    info.m_bVideoStream = picture;
    info.m_AudioSteamCnt = 1;
    info.m_Width = 64;
    info.m_Height = 48;
    node->setDecoderInfo(&info);
    node->cropSettingInfo()->setW(64);
    node->cropSettingInfo()->setH(48);
    return node;
}

// A frame of the given size whose pixels read R 200, G 100, B 50.
inline fakereelshift::Frame frameOf(int width, int height)
{
    fakereelshift::Frame frame{width, height, {}};
    for (int i = 0; i < width * height; ++i)
        frame.pixels.insert(frame.pixels.end(), {0, 200, 100, 50});
    return frame;
}

class PreviewTest : public ::testing::Test {
protected:
    PreviewTest() { fake().Reset(); }
    static fakereelshift::FakeReelshift &fake() { return fakereelshift::FakeReelshift::Instance(); }

    TestApplication<QApplication> app_;
};

}  // namespace previewtest
