// How long an export waits on its encoder, and what it says when the wait
// ends: an encoder slow to start on a busy machine is waited for, and one
// that ends on its own meanwhile is told by its own reason; an encoder that
// makes no progress at all is ended by the export, which says so; a split
// export that fails in a later part keeps the parts it finished and names
// them; part names that cannot fit are refused with a reason.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "EngineExport.h"
#include "ExportOptions.h"
#include "HelperExit.h"
#include "MediaProbe.h"
#include "SpareEncoder.h"
#include "TestSupport.h"
#include "TimeLineConverter.h"
#include "cutengine/CutEngine.h"

namespace {

using namespace std::chrono_literals;
using testsupport::ChildrenNamed;
using testsupport::FileExists;
using testsupport::Fixture;

// Encoders that take `delay` to open their file (the encoder's own hook for
// a slow start), and a caller that waits only `onCaller` for the first one,
// while the object lives. Encoders are forked by a spare started with the
// hook in its environment.
class SlowEncoderStart {
 public:
  SlowEncoderStart(std::chrono::milliseconds delay, std::chrono::milliseconds onCaller) {
    ::setenv("CUTDESK_FFENC_START_DELAY_MS", std::to_string(delay.count()).c_str(), 1);
    engine::EndSpareEncoder();
    CTimeLineConverter::EncoderLimits limits = CTimeLineConverter::DefaultEncoderLimits();
    limits.startOnCaller = onCaller;
    CTimeLineConverter::SetEncoderLimits(limits);
  }
  ~SlowEncoderStart() {
    ::unsetenv("CUTDESK_FFENC_START_DELAY_MS");
    engine::EndSpareEncoder();
    CTimeLineConverter::SetEncoderLimits(CTimeLineConverter::DefaultEncoderLimits());
  }
  SlowEncoderStart(const SlowEncoderStart&) = delete;
  SlowEncoderStart& operator=(const SlowEncoderStart&) = delete;
};

// Far longer than the caller's wait below: the encoder gets ready (or ends)
// only after the caller has stopped waiting for it.
constexpr auto kSlowStart = 1500ms;
constexpr auto kCallersWait = 100ms;

int VideoFrames(const std::string& path) {
  const auto video = StreamsOfType(ProbeStreams(path), "video");
  return video.size() == 1 ? std::stoi(video[0].at("nb_read_frames")) : -1;
}

class ExportEncoderWait : public testsupport::EngineExportTest {
 protected:
  void TearDown() override {
    CTimeLineConverter::SetEncoderLimits(CTimeLineConverter::DefaultEncoderLimits());
    testsupport::EngineExportTest::TearDown();
  }
};

TEST_F(ExportEncoderWait, AnEncoderSlowToStartIsWaitedForAndTheExportFinishes) {
  ASSERT_GT(testsupport::AddProbedMedia(Fixture("red.mp4"), 0, 0, 2000000), 0);
  const std::string out = dir_.File("slow.mp4");
  ConvertOpts options = testsupport::Mp4Options(out, 160, 96);
  SlowEncoderStart slow(kSlowStart, kCallersWait);
  EXPECT_EQ(testsupport::ExportAndWait(options), CUTENGINE_CONVERT_FINISHED) << testsupport::ExportEndReason();
  EXPECT_EQ(VideoFrames(out), 50);
}

// The encoder that cannot create its file ends only after the caller has
// stopped waiting: the export still fails with the encoder's reason.
TEST_F(ExportEncoderWait, AnEncoderThatEndsAfterTheCallersWaitIsToldByItsOwnReason) {
  // Root may write any folder: the case runs alone in a fresh process that
  // gives that up first, with everything it starts.
  if (!testsupport::FirstCaseOfTheProcess()) {
    EXPECT_TRUE(testsupport::PassesInAFreshProcess());
    return;
  }
  ASSERT_TRUE(testsupport::HoldToFilePermissions());
  ASSERT_GT(testsupport::AddProbedMedia(Fixture("red.mp4"), 0, 0, 2000000), 0);
  const std::string folder = dir_.File("locked");
  ASSERT_EQ(::mkdir(folder.c_str(), 0500), 0);
  const std::string out = folder + "/film.mp4";
  ConvertOpts options = testsupport::Mp4Options(out, 160, 96);
  int end = 0;
  {
    SlowEncoderStart slow(kSlowStart, kCallersWait);
    end = testsupport::ExportAndWait(options);
  }
  ::chmod(folder.c_str(), 0700);
  EXPECT_EQ(end, CUTENGINE_CONVERT_FAILED | static_cast<int>(kExitFolderNoRights));
  EXPECT_EQ(testsupport::ExportEndReason(),
            "The folder " + folder + " cannot be written (permission denied): " + out + " could not be created");
  EXPECT_FALSE(FileExists(out));
}

// An encoder held stopped makes no progress: after the (shortened) quiet
// limit the export ends it itself and says so, not that something killed it.
TEST_F(ExportEncoderWait, AnEncoderThatMakesNoProgressIsEndedByTheExportSayingSo) {
  CTimeLineConverter::EncoderLimits limits = CTimeLineConverter::DefaultEncoderLimits();
  limits.quiet = 1000ms;
  CTimeLineConverter::SetEncoderLimits(limits);
  DECODER_INFO picture{};
  ASSERT_GT(CutEngine_AddVideo(Fixture("quad.png").c_str(), &picture, 0, 0, 60000000, 0, 1), 0);
  const std::string out = dir_.File("held.mp4");
  ConvertOpts options = testsupport::Mp4Options(out, 160, 96);
  testsupport::g_exportEnd.store(-1);
  ASSERT_EQ(CutEngineConvert(&options, nullptr), 0);
  CutEngineSetMsgCallback(testsupport::OnExportMessage);
  const std::vector<pid_t> encoders = ChildrenNamed("ffenc");
  ASSERT_EQ(encoders.size(), 1u);
  ASSERT_EQ(::kill(encoders[0], SIGSTOP), 0);
  ASSERT_TRUE(testsupport::WaitUntil(60000, [] { return testsupport::g_exportEnd.load() != -1; }));
  EXPECT_EQ(testsupport::g_exportEnd.load() & CUTENGINE_CONVERT_FAILED, CUTENGINE_CONVERT_FAILED);
  EXPECT_EQ(testsupport::ExportEndReason(),
            "The encoder of " + out + " made no progress for 1 s (stopped) while writing: the export ended it");
  EXPECT_FALSE(FileExists(out));
}

// A later part's encoder runs into a full disk (a file-size limit set on it
// alone): the part it wrote goes, the finished one stays and is named.
TEST_F(ExportEncoderWait, ASplitExportThatFillsTheDiskKeepsItsFinishedParts) {
  const std::string folder = dir_.File("takes");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(testsupport::StartSplitMinuteOfPicture(folder), 0);
  const std::vector<pid_t> first = ChildrenNamed("ffenc");
  ASSERT_EQ(first.size(), 1u);
  bool limited = false;
  ASSERT_TRUE(testsupport::WaitUntil(120000, [&] {
    for (pid_t pid : ChildrenNamed("ffenc"))
      if (pid != first[0] && testsupport::LimitChildFileSize(pid, 1024)) limited = true;
    return limited || testsupport::g_exportEnd.load() != -1;
  }));
  ASSERT_TRUE(limited) << "the export ended before its second part";
  ASSERT_TRUE(testsupport::WaitUntil(120000, [] { return testsupport::g_exportEnd.load() != -1; }));
  const std::string part0 = folder + "/film_0.mp4";
  const std::string part1 = folder + "/film_1.mp4";
  EXPECT_EQ(testsupport::g_exportEnd.load(), CUTENGINE_CONVERT_FAILED | static_cast<int>(kExitDiskFull));
  EXPECT_EQ(testsupport::ExportEndReason(), "The disk is full: " + part1 +
                                                " could not be written; the finished part " + part0 + " is kept");
  EXPECT_EQ(VideoFrames(part0), 500);
  EXPECT_FALSE(FileExists(part1));
  EXPECT_FALSE(FileExists(folder + "/film_2.mp4"));
}

TEST_F(ExportEncoderWait, PartNamesThatDoNotFitAreRefusedSayingSo) {
  ASSERT_GT(testsupport::AddProbedMedia(Fixture("red.mp4"), 0, 0, 2000000), 0);
  // 254 bytes: "_0" in front of the extension makes one more than fits.
  std::string base = dir_.File("");
  base += std::string(254 - base.size() - 4, 'a') + ".mp4";
  ASSERT_EQ(base.size(), 254u);
  ConvertOpts options = testsupport::Mp4Options(base, 160, 96);
  options.splitLength = 1000000;
  EXPECT_EQ(testsupport::ExportAndWait(options), testsupport::kExportNotStarted);
  EXPECT_EQ(testsupport::ExportEndReason(),
            "The parts of " + base + " cannot be named: the name of part 0 would be longer than 255 bytes");
  EXPECT_TRUE(ChildrenNamed("ffenc").empty());
}

}  // namespace
