/*
 * Turns converter items into calls on the edit engine, first as a whole project and later as
 * single changes. BuildProject checks an item, adds it behind the one before and applies its edits
 * through the same helpers that PushChanges uses afterwards. The engine ids and effect instances
 * it hands back are what later changes are addressed to. Positions and lengths are in
 * microseconds.
 */
#include "EngineProject.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "DecoderInfoConvert.h"
#include "cutengine/CutEngine.h"

namespace reelshift::detail {
namespace {

constexpr int kFullVolume = 100;  // percent
constexpr double kMicrosPerSecond = 1e6;

std::string Seconds(int64_t micros) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(micros) / kMicrosPerSecond);
  return text;
}

// Why an item with an empty span cannot be converted.
std::string EmptySpanReason(const MediaItem& item) {
  const std::string name = item.m_FileName;
  // Tested before the range, because a file without length also has an empty span and would
  // otherwise get the less helpful message about its start and end.
  if (item.m_Info.m_Duration <= 0) {
    return item.m_Info.m_bVideoStream > 0 && item.m_Info.m_AudioSteamCnt == 0
               ? name + " is a single picture with no length: there is nothing in it to convert"
               : name + " has no length: there is nothing in it to convert";
  }
  return "The part of " + name + " to convert is empty (from " + Seconds(item.m_MediaStartPos) + " to " +
         Seconds(item.m_MediaEndPos) + ")";
}

// A width or height of zero or less sends no crop. The flag is up during the call so that
// TakeDraggedCrop can tell a crop message caused here from one caused by the user's drag.
void SetCrop(int id, const MediaItem& item, bool* settingCrop) {
  if (item.m_cropW <= 0 || item.m_cropH <= 0) return;
  *settingCrop = true;
  CutEngine_SetCropRect(id, item.m_cropX, item.m_cropY, item.m_cropW, item.m_cropH);
  *settingCrop = false;
}

void SetColour(int id, const MediaItem& item) {
  CutEngine_SetAjust(id, item.m_satruation, item.m_brightness, item.m_Contrast, item.m_ViewType);
}

int AddEffect(int id, const MediaItem& item) {
  if (item.m_EffectID == 0) return 0;
  int64_t start = 0, end = 0, inPoint = 0;
  // The effect covers the item's own stretch of the timeline, as the engine reports it. If that or
  // the adding fails, the result is 0 and the item stays in the project without an effect.
  if (CutEngine_GetVideoTime(id, &inPoint, &start, &end) != 0) return 0;
  const int instance = CutEngine_AddEffect(id, item.m_EffectID, start, end);
  return instance > 0 ? instance : 0;
}

}  // namespace

// On false, items added before the refused one are still in the engine; both callers run
// ResetEngine to drop them.
bool BuildProject(const MediaItem* items, int count, ProjectItems* out, std::string* reason) {
  out->ids.clear();
  out->effects.clear();
  int64_t start = 0;
  bool settingCrop = false;
  for (int i = 0; i < count; ++i) {
    const MediaItem& item = items[i];
    // Checked first, since the name is used as a C string from here on, in the messages as well as
    // by the engine.
    if (std::memchr(item.m_FileName, 0, sizeof item.m_FileName) == nullptr) {
      *reason = "The file name of item " + std::to_string(i + 1) + " is not terminated";
      return false;
    }
    const int64_t span = item.m_MediaEndPos - item.m_MediaStartPos;
    if (span <= 0) {
      *reason = EmptySpanReason(item);
      return false;
    }
    ::DECODER_INFO info{};
    ToEngine(item.m_Info, &info);
    // Items lie end to end: spans of 2,000,000 and 3,000,000 are placed at 0 to 2,000,000 and
    // 2,000,000 to 5,000,000.
    const int id = CutEngine_AddVideo(item.m_FileName, &info, item.m_MediaStartPos, start, start + span, 0, 0);
    if (id <= 0) {
      *reason = std::string(item.m_FileName) + " could not be added to the conversion";
      return false;
    }
    CutEngine_SetDisable(id, item.m_VideoDisable != 0 ? 1 : 0, item.m_AudioDisable != 0 ? 1 : 0);
    // A conversion keeps the sound's level (the engine's items start at 80 %).
    CutEngine_SetAudio(id, kFullVolume, 0, 0, 0);
    if (item.m_AudioDisable == 0) CutEngine_SetTimelineItemAudioStream(id, item.m_audioStreamIndex);
    CutEngine_SetVideoRotate(id, item.m_RotateAngle, item.m_RotateFlip_X, item.m_RotateFlip_Y);
    SetCrop(id, item, &settingCrop);
    SetColour(id, item);
    // Both lists grow together, so index i means the same item in ids, effects and the caller's
    // array.
    out->ids.push_back(id);
    out->effects.push_back(AddEffect(id, item));
    start += span;
  }
  return true;
}

void PushChanges(const MediaItem& was, const MediaItem& now, int id, int* effect, bool* settingCrop) {
  if (was.m_RotateAngle != now.m_RotateAngle || was.m_RotateFlip_X != now.m_RotateFlip_X ||
      was.m_RotateFlip_Y != now.m_RotateFlip_Y) {
    CutEngine_SetVideoRotate(id, now.m_RotateAngle, now.m_RotateFlip_X, now.m_RotateFlip_Y);
  }
  if (was.m_cropX != now.m_cropX || was.m_cropY != now.m_cropY || was.m_cropW != now.m_cropW ||
      was.m_cropH != now.m_cropH) {
    SetCrop(id, now, settingCrop);
  }
  if (was.m_satruation != now.m_satruation || was.m_brightness != now.m_brightness ||
      was.m_Contrast != now.m_Contrast || was.m_ViewType != now.m_ViewType) {
    SetColour(id, now);
  }
  if (was.m_EffectID != now.m_EffectID) {
    // The old instance is removed first; 0 means there was none. A new effect id of 0 leaves the
    // item without an effect.
    if (*effect > 0) CutEngine_DelEffect(id, *effect);
    *effect = AddEffect(id, now);
  }
}

}  // namespace reelshift::detail
