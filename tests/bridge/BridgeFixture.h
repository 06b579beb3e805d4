// Shared by the bridge tests: a Qt application and a fresh stand-in engine per
// test case, alerts answered by the test, and small builders of clips,
// pictures and captions with their timeline records.
#pragma once

#include "AlertPanel.h"
#include "EngineNotificationNames.h"
#include "FakeEngine.h"
#include "NotificationCenter.h"
#include "TestApplication.h"
#include "TextInfo.h"
#include "VRXtimeAxisDataInfo.h"
#include "VideoInfo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class BridgeTest : public ::testing::Test {
protected:
    BridgeTest()
    {
        engine().Reset();
        AlertPanel::setAnswerer([this](const AlertPanel::Alert &alert) {
            alerts_.push_back(alert);
            if (onAlert)
                onAlert(alert);
            return answers_.empty() ? 0 : takeAnswer();
        });
    }
    ~BridgeTest() override { AlertPanel::setAnswerer({}); }

    static fakeengine::FakeEngine &engine() { return fakeengine::FakeEngine::Instance(); }

    // A clip on `line` with its record (type 1 video, 3 picture), the record
    // owning the clip as a timeline row does.
    struct Item {
        std::shared_ptr<VRXtimeAxisDataInfo> record;
        std::shared_ptr<VideoInfo> clip;
    };
    static Item makeClip(float start, float length, int line = 0, int type = VRXtimeAxisDataInfo::kVideo,
                         const QString &path = QStringLiteral("/media/clip.mp4"))
    {
        Item item{std::make_shared<VRXtimeAxisDataInfo>(), std::make_shared<VideoInfo>()};
        item.record->type = type;
        item.record->currStartTime = start;
        item.record->currTimeLen = length;
        item.record->idTag = item.clip;
        item.clip->timeAxisDataInfo = item.record;
        item.clip->timeAxisLine = line;
        item.clip->videoPath = path;
        return item;
    }
    struct Caption {
        std::shared_ptr<VRXtimeAxisDataInfo> record;
        std::shared_ptr<TextInfo> text;
    };
    static Caption makeCaption(float start, float length, int templateId = 99000)
    {
        Caption c{std::make_shared<VRXtimeAxisDataInfo>(), std::make_shared<TextInfo>()};
        c.record->type = VRXtimeAxisDataInfo::kText;
        c.record->currStartTime = start;
        c.record->currTimeLen = length;
        c.record->idTag = c.text;
        c.text->timeAxisDataInfo = c.record;
        c.text->effectID = templateId;
        return c;
    }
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
    // Delivers what is queued on the main thread.
    static void deliver()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The next alert answers the first of these, and so on; afterwards 0.
    void answerAlerts(std::vector<int> answers) { answers_ = std::move(answers); }
    const std::vector<AlertPanel::Alert> &alerts() const { return alerts_; }

    TestApplication<QApplication> app_;
    // Runs as each alert is answered, while the window shows it.
    std::function<void(const AlertPanel::Alert &)> onAlert;

private:
    int takeAnswer()
    {
        const int answer = answers_.front();
        answers_.erase(answers_.begin());
        return answer;
    }
    std::vector<AlertPanel::Alert> alerts_;
    std::vector<int> answers_;
};
