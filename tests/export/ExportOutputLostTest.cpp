// An export whose output goes missing while it is written: its folder
// removed, the file removed or replaced under the same name, a finished part
// of a split export removed while later parts are written. None of them is
// told as finished; each fails naming the folder or the file, and a file put
// in the place of the export's stays.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EngineExport.h"
#include "ExportOptions.h"
#include "HelperExit.h"
#include "TestSupport.h"
#include "cutengine/CutEngine.h"

namespace {

using testsupport::ChildrenNamed;
using testsupport::Fixture;
using testsupport::TempDir;

// What happens to the output while its encoder is held stopped (so the
// export cannot end meanwhile), and the reason the export must end with.
struct LostOutputCase {
  const char* name;
  int64_t splitLength;  // 0: one file
  // Done to `folder` holding the output `out` (the first part when split).
  std::function<void(const std::string& folder, const std::string& out)> lose;
  std::function<std::string(const std::string& folder, const std::string& out)> reason;
};

void PutOther(const std::string& out) {
  ASSERT_EQ(::rename(out.c_str(), (out + ".moved").c_str()), 0);
  std::ofstream(out) << "someone else's";
}

const LostOutputCase kCases[] = {
    {"FolderRemoved", 0, [](const std::string& folder, const std::string&) { std::filesystem::remove_all(folder); },
     [](const std::string& folder, const std::string& out) {
       return "The folder " + folder + " was removed or renamed: " + out + " is lost";
     }},
    {"FolderRenamed", 0,
     [](const std::string& folder, const std::string&) {
       ASSERT_EQ(::rename(folder.c_str(), (folder + ".old").c_str()), 0);
     },
     [](const std::string& folder, const std::string& out) {
       return "The folder " + folder + " was removed or renamed: " + out + " is lost";
     }},
    {"FileRemoved", 0, [](const std::string&, const std::string& out) { ASSERT_EQ(::unlink(out.c_str()), 0); },
     [](const std::string&, const std::string& out) { return out + " was removed: the file written is lost"; }},
    {"FileReplaced", 0, [](const std::string&, const std::string& out) { PutOther(out); },
     [](const std::string&, const std::string& out) {
       return out + " was replaced by another file: the file written is lost";
     }},
    // Only the engine can see this one: the encoder of part 0 has ended well.
    // The later parts, finished and whole, stay.
    {"FinishedPartRemoved", 20000000,
     [](const std::string&, const std::string& out) { ASSERT_EQ(::unlink(out.c_str()), 0); },
     [](const std::string& folder, const std::string& out) {
       return out + " was removed: the file written is lost; the finished parts " + folder + "/film_1.mp4 and " +
              folder + "/film_2.mp4 are kept";
     }},
};

void PrintTo(const LostOutputCase& c, std::ostream* out) { *out << c.name; }

class ExportOutputLost : public testsupport::EngineExportTest,
                         public ::testing::WithParamInterface<LostOutputCase> {};

// Stops every encoder but `except`; true once one is stopped.
bool StopEncoders(pid_t except, std::vector<pid_t>& stopped) {
  for (pid_t pid : ChildrenNamed("ffenc")) {
    if (pid == except || std::find(stopped.begin(), stopped.end(), pid) != stopped.end()) continue;
    if (::kill(pid, SIGSTOP) == 0) stopped.push_back(pid);
  }
  return !stopped.empty();
}

TEST_P(ExportOutputLost, FailsNamingTheFolderOrFile) {
  const LostOutputCase& c = GetParam();
  // A picture for a minute: far more than the export can write while the
  // test looks on, so it is still running when its output goes.
  DECODER_INFO picture{};
  ASSERT_GT(CutEngine_AddVideo(Fixture("quad.png").c_str(), &picture, 0, 0, 60000000, 0, 1), 0);
  ASSERT_GT(testsupport::AddProbedMedia(Fixture("loud.wav"), 2, 0, 8000000), 0);
  const std::string folder = dir_.File("takes");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string out = folder + "/film.mp4";
  ConvertOpts options = testsupport::Mp4Options(out, 160, 96);
  options.splitLength = c.splitLength;
  const std::string first = c.splitLength > 0 ? folder + "/film_0.mp4" : out;

  testsupport::g_exportEnd.store(-1);
  ASSERT_EQ(CutEngineConvert(&options, nullptr), 0);
  CutEngineSetMsgCallback(testsupport::OnExportMessage);
  // The encoder of the file to lose, or with a split export that of the
  // next part once the first one is finished.
  const std::vector<pid_t> encoders = ChildrenNamed("ffenc");
  ASSERT_EQ(encoders.size(), 1u);
  const pid_t except = c.splitLength > 0 ? encoders[0] : 0;
  std::vector<pid_t> stopped;
  ASSERT_TRUE(testsupport::WaitUntil(60000, [&] {
    return StopEncoders(except, stopped) || testsupport::g_exportEnd.load() != -1;
  }));
  ASSERT_EQ(testsupport::g_exportEnd.load(), -1) << "the export ended before its output could be lost";
  ASSERT_TRUE(testsupport::FileExists(first));
  c.lose(folder, first);
  for (pid_t pid : stopped) ::kill(pid, SIGCONT);

  ASSERT_TRUE(testsupport::WaitUntil(120000, [] { return testsupport::g_exportEnd.load() != -1; }));
  EXPECT_EQ(testsupport::g_exportEnd.load(), CUTENGINE_CONVERT_FAILED | static_cast<int>(kExitOutputLost));
  EXPECT_EQ(testsupport::ExportEndReason(), c.reason(folder, first));
  if (std::string(c.name) == "FileReplaced") {
    EXPECT_EQ(testsupport::ReadFile(first), "someone else's");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportOutputLost, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LostOutputCase>& info) { return info.param.name; });

}  // namespace
