#include "ProjectTimes.h"

#include "CutDeskInfo.h"

#include <cmath>
#include <initializer_list>

namespace {

bool sane(double seconds) { return std::isfinite(seconds) && seconds >= 0 && seconds <= kMaxProjectSeconds; }

bool clipTimesAreSane(const VideoInfo &clip)
{
    if (!sane(clip.videoTime))
        return false;
    if (clip.audioInfo && !sane(clip.audioInfo->audioTime))
        return false;
    return !clip.fileInfo || sane(clip.fileInfo->totalTime);
}

bool recordTimesAreSane(const VRXtimeAxisDataInfo &record)
{
    for (float seconds : {record.videoLen, record.currStartTime, record.currTimeLen, record.startTime, record.endTime,
                          record.transitionStartTime, record.transitionTimeLen}) {
        if (!sane(seconds))
            return false;
    }
    const std::shared_ptr<VideoInfo> clip = record.videoInfo();
    return !clip || clipTimesAreSane(*clip);
}

}  // namespace

bool projectTimesAreSane(const CutDeskInfo &project)
{
    for (const auto *list : {&project.videoData, &project.audioData}) {
        for (const auto &clip : *list) {
            if (clip && !clipTimesAreSane(*clip))
                return false;
        }
    }
    for (const auto *row : {&project.videoAViewsInfo, &project.videoBViewsInfo, &project.textViewsInfo,
                            &project.audioViewsInfo}) {
        for (const auto &record : *row) {
            if (record && !recordTimesAreSane(*record))
                return false;
        }
    }
    for (const auto &target : project.saveInfo) {
        if (target && !sane(target->splitTime * 60.0))
            return false;
    }
    return true;
}
