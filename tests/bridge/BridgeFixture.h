// The bridge tests against the stand-in engine: a Qt application and a fresh
// stand-in per test case, alerts answered by the test.
#pragma once

#include "BridgeTestSupport.h"
#include "EngineNotificationNames.h"
#include "FakeEngine.h"
#include "NotificationCenter.h"
#include "TestApplication.h"

#include <QApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <string>
#include <vector>

class BridgeTest : public ::testing::Test {
protected:
    using Item = bridgetest::Item;
    using Caption = bridgetest::Caption;

    BridgeTest() { engine().Reset(); }

    static fakeengine::FakeEngine &engine() { return fakeengine::FakeEngine::Instance(); }
    static Item makeClip(float start, float length, int line = 0, int type = VRXtimeAxisDataInfo::kVideo,
                         const QString &path = QStringLiteral("/media/clip.mp4"))
    {
        return bridgetest::makeClip(start, length, line, type, path);
    }
    static Caption makeCaption(float start, float length, int templateId = 99000)
    {
        return bridgetest::makeCaption(start, length, templateId);
    }
    static void deliver() { bridgetest::deliver(); }

    // A probe result: a video stream of the size, and sound.
    static void knowMedia(const QString &path, int width, int height, int64_t duration = 6000000,
                          int audioStreams = 1)
    {
        DECODER_INFO info{};
        info.m_Duration = duration;
        info.m_bVideoStream = width > 0 ? 1 : 0;
        info.m_Width = width;
        info.m_Height = height;
        info.m_AudioSteamCnt = audioStreams;
        engine().SetMediaInfo(path.toStdString(), info);
    }
    static std::vector<std::string> texts(const std::string &name)
    {
        std::vector<std::string> out;
        for (const fakeengine::Call &c : engine().Calls(name))
            out.push_back(c.Str());
        return out;
    }

    // The next alert answers the first of these, and so on; afterwards 0.
    void answerAlerts(std::vector<int> answers) { alerts_.answer(std::move(answers)); }
    const std::vector<AlertPanel::Alert> &alerts() const { return alerts_.alerts(); }

    TestApplication<QApplication> app_;
    bridgetest::AlertRecorder alerts_;
    // Runs as each alert is answered, while the window shows it.
    std::function<void(const AlertPanel::Alert &)> &onAlert = alerts_.onAlert;
};
