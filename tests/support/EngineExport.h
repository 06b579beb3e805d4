// Exporting the engine's current project from a test, as the editors do:
// adding probed media, starting the export, registering the end callback and
// waiting for message 1001 (header only; the test links the engine).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "ExportOptions.h"
#include "TestSupport.h"
#include "cutengine/ConvertOpts.h"
#include "cutengine/CutEngine.h"

namespace testsupport {

// The argument of the last end message, or -1 while none came.
inline std::atomic<int> g_exportEnd{-1};

inline void OnExportMessage(int code, int argument) {
  if (code == CUTENGINE_MSG_CONVERT_END) g_exportEnd.store(argument);
}

constexpr int kExportNotStarted = -1000;
constexpr int kExportNoEnd = -2000;

// Starts the export and waits up to `timeoutMs` for its end: the end
// message's argument, kExportNotStarted or kExportNoEnd.
inline int ExportAndWait(ConvertOpts& options, int timeoutMs = 120000) {
  g_exportEnd.store(-1);
  if (CutEngineConvert(&options, nullptr) != 0) return kExportNotStarted;
  CutEngineSetMsgCallback(OnExportMessage);
  if (!WaitUntil(timeoutMs, [] { return g_exportEnd.load() != -1; })) return kExportNoEnd;
  return g_exportEnd.load();
}

// Starts exporting a picture shown for a minute to `folder`/film.mp4 at
// 160 x 96, split every 20 s: three parts, each started long after the one
// before (a test can change things meanwhile). The end callback is set: the
// end comes in g_exportEnd. CutEngineConvert's result (0: started).
inline int StartSplitMinuteOfPicture(const std::string& folder) {
  DECODER_INFO picture{};
  if (CutEngine_AddVideo(Fixture("quad.png").c_str(), &picture, 0, 0, 60000000, 0, 1) <= 0) return -1;
  ConvertOpts options = Mp4Options(folder + "/film.mp4", 160, 96);
  options.splitLength = 20000000;
  g_exportEnd.store(-1);
  const int started = CutEngineConvert(&options, nullptr);
  CutEngineSetMsgCallback(OnExportMessage);
  return started;
}

// The export's reason for its end (CutEngineConvertGetEndReason); "(no
// export)" without one.
inline std::string ExportEndReason() {
  char text[2048] = {};
  if (CutEngineConvertGetEndReason(text, sizeof text) < 0) return "(no export)";
  return text;
}

// Probes `path` and adds it on `line` (0 main, 1 overlay, 2 sound) from
// `start` for `length` µs (its whole probed length when below 1): the item's
// id, or a value below 1 when it cannot be probed or added.
inline int AddProbedMedia(const std::string& path, int line, int64_t start = 0, int64_t length = 0,
                          DECODER_INFO* probed = nullptr) {
  DECODER_INFO info{};
  if (CutEngine_GetMediaInfo(path.c_str(), "", &info) != 0) return -1;
  if (probed != nullptr) *probed = info;
  if (length < 1) length = info.m_Duration;
  return CutEngine_AddVideo(path.c_str(), &info, 0, start, start + length, line, 0);
}

// A test that exports: it starts from an empty project and, at its end,
// leaves no encoder and no shared-memory block behind.
class EngineExportTest : public ::testing::Test {
 protected:
  void SetUp() override { CutEngineDestory(); }
  void TearDown() override {
    CutEngineDestory();
    EXPECT_TRUE(ChildrenNamed("ffenc").empty());
    EXPECT_TRUE(OwnSharedBlocks().empty());
  }
  TempDir dir_;
};

}  // namespace testsupport
