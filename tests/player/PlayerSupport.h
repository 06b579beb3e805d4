// What the preview player tests share: media on the timeline, the engine's
// messages as they arrive, host views, and the sound the disk driver records.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "QtEvents.h"
#include "TestSupport.h"
#include "cutengine/CutEngine.h"
#include "cutengine/DecoderInfo.h"

namespace playertest {

using Clock = std::chrono::steady_clock;

struct Message {
  int code = 0;
  int argument = 0;
  std::thread::id thread;
  Clock::time_point when;
};

// Records every engine message (the callback the tests register).
class Messages {
 public:
  static void Callback(int code, int argument);
  static void Clear();
  static std::vector<Message> All();
  static int Count(int code);
  // Runs the event loop until a message with `code` came, up to `ms`.
  static bool WaitFor(int code, int ms);
};

DECODER_INFO Probe(const std::string& fixture);
// Adds a fixture file to a line; kind 1 is a still picture.
int AddMedia(const std::string& fixture, int64_t start, int64_t end, int line, int kind = 0);

using testsupport::MakeHost;
using testsupport::ViewIn;
// What the view shows (the OpenGL framebuffer, or the painted widget).
QImage Shown(QWidget* view);

// The level (root mean square) of 16-bit stereo sound in 100 ms windows.
std::vector<double> WindowLevels(const std::string& pcm, int windowBytes = 8820);

// Chooses SDL's sound driver; "disk" records into a file of `dir`.
void UseSoundDriver(const char* driver, const testsupport::TempDir& dir);
std::string RecordedSoundPath(const testsupport::TempDir& dir);

// A table of cases that each start a preview of `Param`: the sound goes to
// SDL's disk driver in the case's own folder; afterwards the engine is gone
// and no decoder child is left.
template <class Param>
class PreviewCases : public ::testing::TestWithParam<Param> {
 protected:
  void SetUp() override { UseSoundDriver("disk", dir_); }
  void TearDown() override {
    CutEngineDestory();
    EXPECT_TRUE(
        testsupport::WaitUntil(testsupport::kHangMs, [] { return testsupport::ChildrenNamed("ffdec").empty(); }));
  }
  testsupport::TempDir dir_;
};

// Descriptors and threads of this process.
int OpenDescriptors();
int Threads();

}  // namespace playertest
