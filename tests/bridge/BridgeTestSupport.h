// What the bridge tests share with or without the stand-in engine: builders
// of clips, pictures and captions with their timeline records, and alerts
// answered by the test.
#pragma once

#include "AlertPanel.h"
#include "TextInfo.h"
#include "VRXtimeAxisDataInfo.h"
#include "VideoInfo.h"

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <vector>

namespace bridgetest {

// A clip on its line with its record (type 1 video, 3 picture), the record
// owning the clip as a timeline row does.
struct Item {
    std::shared_ptr<VRXtimeAxisDataInfo> record;
    std::shared_ptr<VideoInfo> clip;
};

inline Item makeClip(float start, float length, int line = 0, int type = VRXtimeAxisDataInfo::kVideo,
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

inline Caption makeCaption(float start, float length, int templateId = 99000)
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

// Delivers what is queued on the main thread.
inline void deliver()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Answers every alert while it lives: the queued answers in order, then 0
// (the first button); records each alert.
class AlertRecorder {
public:
    AlertRecorder()
    {
        AlertPanel::setAnswerer([this](const AlertPanel::Alert &alert) {
            alerts_.push_back(alert);
            if (onAlert)
                onAlert(alert);
            if (answers_.empty())
                return 0;
            const int answer = answers_.front();
            answers_.erase(answers_.begin());
            return answer;
        });
    }
    ~AlertRecorder() { AlertPanel::setAnswerer({}); }
    AlertRecorder(const AlertRecorder &) = delete;
    AlertRecorder &operator=(const AlertRecorder &) = delete;

    void answer(std::vector<int> answers) { answers_ = std::move(answers); }
    const std::vector<AlertPanel::Alert> &alerts() const { return alerts_; }
    // Runs as each alert is answered, while the window shows it.
    std::function<void(const AlertPanel::Alert &)> onAlert;

private:
    std::vector<AlertPanel::Alert> alerts_;
    std::vector<int> answers_;
};

}  // namespace bridgetest
