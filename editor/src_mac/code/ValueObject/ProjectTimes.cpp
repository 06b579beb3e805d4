/*
 * Checks the times of a loaded project and reports the first bad one. Each list is scanned with
 * the check that fits its items: clips by their media lengths, row records by their own spans and
 * then by the clip they carry, export targets by their split length. The scans run in a fixed
 * order, so a project with several bad times is reported by the earliest list.
 */
#include "ProjectTimes.h"

#include "CutDeskInfo.h"

#include <cmath>
#include <initializer_list>

namespace {

// Both ends count as good: 0 and 604800 pass, 604801 fails.
bool sane(double seconds) { return std::isfinite(seconds) && seconds >= 0 && seconds <= kMaxProjectSeconds; }

bool clipTimesAreSane(const VideoInfo &clip)
{
    if (!sane(clip.videoTime))
        return false;
    // Sound settings and file properties may be absent, and a clip without them passes on what it
    // has.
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
    // A bad length in the record's clip is reported under the row's key, not under a media list.
    const std::shared_ptr<VideoInfo> clip = record.videoInfo();
    return !clip || clipTimesAreSane(*clip);
}

// The first item of `list` (under the project's key `key`) whose times
// `itemIsSane` refuses.
template <class List, class Sane>
std::optional<TimeOutOfRange> firstIn(const char *key, const List &list, Sane itemIsSane)
{
    // Null entries are passed over but still counted: for null, good, bad the item reported is 2.
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] && !itemIsSane(*list[i]))
            return TimeOutOfRange{key, i};
    }
    return std::nullopt;
}

}  // namespace

std::optional<TimeOutOfRange> firstTimeOutOfRange(const CutDeskInfo &project)
{
    // The split length is in minutes, so it is converted first: 10080 gives 604800 s and passes.
    const auto splitIsSane = [](const SaveInfo &target) { return sane(target.splitTime * 60.0); };
    // Every list is looked at (the check is cheap); the first found stands.
    for (const std::optional<TimeOutOfRange> &found :
         {firstIn("videoData", project.videoData, clipTimesAreSane),
          firstIn("audioData", project.audioData, clipTimesAreSane),
          firstIn("videoAViewsInfo", project.videoAViewsInfo, recordTimesAreSane),
          firstIn("videoBViewsInfo", project.videoBViewsInfo, recordTimesAreSane),
          firstIn("textViewsInfo", project.textViewsInfo, recordTimesAreSane),
          firstIn("audioViewsInfo", project.audioViewsInfo, recordTimesAreSane),
          firstIn("saveInfo", project.saveInfo, splitIsSane)}) {
        if (found)
            return found;
    }
    return std::nullopt;
}
