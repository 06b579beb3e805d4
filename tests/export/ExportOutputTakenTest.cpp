// The names an export writes. Its encoder makes each file new in one step: a
// name that anything already has (a file, a link to one, a link that leads
// nowhere, a folder) is never written, nor what a link leads to, and the
// export fails at its start naming it. A part of a split export whose folder
// may no longer be written fails saying so.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "EngineExport.h"
#include "ExportOptions.h"
#include "HelperExit.h"
#include "SpareEncoder.h"
#include "TestSupport.h"
#include "cutengine/CutEngine.h"

namespace {

using testsupport::FileExists;
using testsupport::Fixture;

bool IsLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

class ExportOutputName : public testsupport::EngineExportTest {};

TEST_F(ExportOutputName, ANameThatAnythingHasIsNeverWritten) {
  ASSERT_GT(testsupport::AddProbedMedia(Fixture("red.mp4"), 0, 0, 1000000), 0);
  const std::string target = dir_.File("target.mp4");
  const struct {
    const char* what;
    std::function<void(const std::string& out)> take;
    std::function<void(const std::string& out)> expectKept;
  } cases[] = {
    {"a file", [](const std::string& out) { std::ofstream(out) << "someone's"; },
     [](const std::string& out) { EXPECT_EQ(testsupport::ReadFile(out), "someone's"); }},
    {"a link to a file",
     [&](const std::string& out) {
       std::ofstream(target) << "someone's";
       ASSERT_EQ(::symlink(target.c_str(), out.c_str()), 0);
     },
     [&](const std::string& out) {
       EXPECT_TRUE(IsLink(out));
       EXPECT_EQ(testsupport::ReadFile(target), "someone's") << "written through the link";
     }},
    {"a link that leads nowhere", [&](const std::string& out) { ASSERT_EQ(::symlink(target.c_str(), out.c_str()), 0); },
     [&](const std::string& out) {
       EXPECT_TRUE(IsLink(out));
       EXPECT_FALSE(FileExists(target)) << "written through the link";
     }},
    {"a folder", [](const std::string& out) { ASSERT_EQ(::mkdir(out.c_str(), 0700), 0); },
     [](const std::string& out) {
       struct stat st {};
       EXPECT_TRUE(::lstat(out.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
     }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(target.c_str());
    const std::string out = dir_.File("taken" + std::to_string(++n) + ".mp4");
    c.take(out);
    ConvertOpts options = testsupport::Mp4Options(out, 160, 96);
    EXPECT_EQ(testsupport::ExportAndWait(options), testsupport::kExportNotStarted);
    EXPECT_EQ(testsupport::ExportEndReason(),
              out + " already exists (a file or a link, perhaps another export's or conversion's): nothing is "
                    "written over it");
    c.expectKept(out);
    EXPECT_TRUE(testsupport::ChildrenNamed("ffenc").empty());
    EXPECT_TRUE(testsupport::OwnSharedBlocks().empty());
  }
  // The name free, the same export runs.
  ConvertOpts options = testsupport::Mp4Options(dir_.File("free.mp4"), 160, 96);
  EXPECT_EQ(testsupport::ExportAndWait(options), CUTENGINE_CONVERT_FINISHED) << testsupport::ExportEndReason();
}

// The folder of a split export is made read-only while its first part is
// written: the encoder of the next part cannot create its file, and the
// export fails saying why, not that the encoder would not take its settings;
// the first part, finished, stays and is named.
TEST_F(ExportOutputName, APartWhoseFolderMayNotBeWrittenNamesTheCause) {
  // Root may write any folder: the case runs alone in a fresh process that
  // gives that up first, with everything it starts.
  if (!testsupport::FirstCaseOfTheProcess()) {
    EXPECT_TRUE(testsupport::PassesInAFreshProcess());
    return;
  }
  ASSERT_TRUE(testsupport::HoldToFilePermissions());
  engine::EndSpareEncoder();  // none waits yet; a later one is started held as well
  // The second part starts long after the folder has changed.
  const std::string folder = dir_.File("takes");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(testsupport::StartSplitMinuteOfPicture(folder), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
  ASSERT_FALSE(FileExists(folder + "/film_1.mp4")) << "the second part started before the folder changed";
  ASSERT_TRUE(testsupport::WaitUntil(120000, [] { return testsupport::g_exportEnd.load() != -1; }));
  ::chmod(folder.c_str(), 0700);
  EXPECT_EQ(testsupport::g_exportEnd.load(), CUTENGINE_CONVERT_FAILED | static_cast<int>(kExitFolderNoRights));
  EXPECT_EQ(testsupport::ExportEndReason(), "The folder " + folder + " cannot be written (permission denied): " +
                                                folder + "/film_1.mp4 could not be created; the finished part " +
                                                folder + "/film_0.mp4 is kept");
  EXPECT_FALSE(FileExists(folder + "/film_1.mp4"));
  EXPECT_TRUE(FileExists(folder + "/film_0.mp4"));
}

}  // namespace
