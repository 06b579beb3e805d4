// Converter items made straight from fixtures for the layer's tests: a probe
// through the layer and the span, crop and edits given.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

#include "Reelshift.h"
#include "ExportOptions.h"
#include "TestSupport.h"
#include "cutengine/ConvertOpts.h"

namespace reelshifttest {

// An item of the file at `path`, probed through the layer.
inline reelshift::MediaItem ItemOfFile(const std::string& path, int64_t start, int64_t end) {
  reelshift::MediaItem item;
  std::memset(&item, 0, sizeof item);
  item.m_cbsize = reelshift::kMediaItemSize;
  std::snprintf(item.m_FileName, sizeof item.m_FileName, "%s", path.c_str());
  reelshift::DECODER_INFO* info = nullptr;
  if (Reelshift_GetMediaInfo(path.c_str(), "", &info, 0) == 0) std::memcpy(&item.m_Info, info, sizeof item.m_Info);
  item.m_MediaStartPos = start;
  item.m_MediaEndPos = end;
  item.m_cropW = item.m_Info.m_Width;
  item.m_cropH = item.m_Info.m_Height;
  item.m_AudioDisable = item.m_Info.m_AudioSteamCnt == 0 ? 1 : 0;
  return item;
}

inline reelshift::MediaItem ItemOf(const std::string& fixture, int64_t start, int64_t end) {
  return ItemOfFile(testsupport::Fixture(fixture), start, end);
}

// The shared MP4 options with the aspect pair 1, 1, as the Basic editor
// fills it.
inline ConvertOpts Mp4Options(const std::string& path, int width, int height) {
  ConvertOpts o = testsupport::Mp4Options(path, width, height);
  o.settings.aspectNum = 1;
  o.settings.aspectDen = 1;
  o.settings.channels = 2;
  return o;
}

}  // namespace reelshifttest
