// What outlives the engine's process or project: helper processes and
// shared-memory blocks. Helpers die with the engine (also when stopped), a
// destroyed project takes its helpers with it, and the blocks of an engine
// that was killed go at the next engine's first block.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "EngineGlobals.h"
#include "SharedBlock.h"
#include "TestSupport.h"
#include "TimeLineBase.h"
#include "VideoManager.h"
#include "cutengine/CutEngine.h"

namespace {

using testsupport::Background;
using testsupport::Fixture;

const std::string kEngineProcess = "./engine_process";

// The pids an engine_process reports ("ffdec 123", "ffenc 456") up to
// "exporting".
std::vector<pid_t> ReportedHelpers(Background& engine) {
  std::vector<pid_t> helpers;
  std::string line;
  while (engine.ReadLine(&line, 30000) && line != "exporting")
    helpers.push_back(static_cast<pid_t>(std::stoi(line.substr(line.find(' ') + 1))));
  EXPECT_EQ(line, "exporting");
  return helpers;
}

std::vector<std::string> BlocksOf(pid_t pid) {
  std::vector<std::string> blocks;
  const std::string prefix = "share-" + std::to_string(pid) + "-";
  for (const std::string& name : testsupport::ShmNames())
    if (name.rfind(prefix, 0) == 0) blocks.push_back(name);
  return blocks;
}

// Collects an orphan that came to this process (a subreaper): its wait
// status, or -1 when it still runs after `timeoutMs`.
int CollectOrphan(pid_t pid, int timeoutMs) {
  int status = 0;
  const bool ended = testsupport::WaitUntil(timeoutMs, [&] { return ::waitpid(pid, &status, WNOHANG) == pid; });
  if (ended) return status;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return -1;
}

class Lifetime : public ::testing::Test {
 protected:
  void SetUp() override {
    // Orphaned helpers come to this process, which can then see them end.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  }
  testsupport::TempDir dir;
};

TEST_F(Lifetime, HelpersDieWithTheirEngineEvenWhenStopped) {
  const std::string out = dir.File("out.mp4");
  Background engine({kEngineProcess, "export-then-exit", Fixture("red.mp4"), out});
  const std::vector<pid_t> helpers = ReportedHelpers(engine);
  ASSERT_EQ(helpers.size(), 2u) << "a decoder and an encoder";
  for (pid_t pid : helpers) ::kill(pid, SIGSTOP);
  const int status = engine.Wait(20000);
  ASSERT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (pid_t pid : helpers) {
    const int helper = CollectOrphan(pid, 5000);
    ASSERT_NE(helper, -1) << pid << " outlived its engine";
    EXPECT_TRUE(WIFSIGNALED(helper) && WTERMSIG(helper) == SIGKILL) << helper;
  }
  EXPECT_TRUE(BlocksOf(engine.pid()).empty()) << "a normal exit removes its own blocks";
  // The engine ended in the middle of the export: what its encoder began is
  // no export, and goes.
  EXPECT_TRUE(testsupport::WaitUntil(5000, [&] { return ::access(out.c_str(), F_OK) != 0; }))
      << "the unfinished " << out << " stays";
}

TEST_F(Lifetime, BlocksOfAKilledEngineGoAtTheNextEnginesFirstBlock) {
  for (int signal : {SIGKILL, SIGTERM}) {
    SCOPED_TRACE(signal);
    // A name of its own: no export writes over a file.
    const std::string out = dir.File("out" + std::to_string(signal) + ".mp4");
    Background engine({kEngineProcess, "export-and-wait", Fixture("red.mp4"), out});
    const std::vector<pid_t> helpers = ReportedHelpers(engine);
    EXPECT_GE(BlocksOf(engine.pid()).size(), 4u);
    engine.Signal(signal);
    ASSERT_NE(engine.Wait(20000), -1);
    for (pid_t pid : helpers) EXPECT_NE(CollectOrphan(pid, 5000), -1) << pid << " outlived its engine";
    // The export was killed half way: its file (an MP4 without its index)
    // is no export, and goes with it.
    EXPECT_TRUE(testsupport::WaitUntil(5000, [&] { return ::access(out.c_str(), F_OK) != 0; }))
        << "the unfinished " << out << " stays";
    // (Any other engine process starting meanwhile, another test say, may
    // already have removed them.)

    const testsupport::CommandResult next = testsupport::Run({kEngineProcess, "probe", Fixture("red.mp4")});
    EXPECT_EQ(next.status, 0);
    EXPECT_TRUE(BlocksOf(engine.pid()).empty());
  }
}

// A killed engine stays visible until its parent collects it (and while it
// is ending): its blocks go at the next engine's first block all the same.
TEST_F(Lifetime, BlocksOfAKilledEngineGoBeforeItIsCollected) {
  Background engine({kEngineProcess, "blocks-and-wait", "3"});
  std::string line;
  ASSERT_TRUE(engine.ReadLine(&line, 30000));
  ASSERT_EQ(line, "made");
  ASSERT_EQ(BlocksOf(engine.pid()).size(), 3u);
  engine.Signal(SIGKILL);
  // Not collected: a zombie until the end of the test.
  char state = 0;
  ASSERT_TRUE(testsupport::WaitUntil(20000, [&] {
    const std::string stat = testsupport::ReadFile("/proc/" + std::to_string(engine.pid()) + "/stat");
    const size_t close = stat.rfind(')');
    state = close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : 0;
    return state == 'Z';
  })) << "state " << state;

  const testsupport::CommandResult next = testsupport::Run({kEngineProcess, "probe", Fixture("red.mp4")});
  EXPECT_EQ(next.status, 0);
  EXPECT_TRUE(BlocksOf(engine.pid()).empty());
  EXPECT_NE(engine.Wait(20000), -1);
}

// Blocks named for a process that ended go; those of a living process, of
// another user and of another form stay.
TEST_F(Lifetime, SweepRemovesOnlyTheBlocksOfEndedProcesses) {
  const pid_t ended = [] {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
  }();
  Background living({"sleep", "30"});
  auto make = [](const std::string& name, uid_t owner) {
    const int fd = ::shm_open(("/" + name).c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
    EXPECT_GE(fd, 0) << name;
    if (fd >= 0) {
      if (owner != ::geteuid()) {
        EXPECT_EQ(::fchown(fd, owner, owner), 0);
      }
      ::close(fd);
    }
  };
  const std::string gone = "share-" + std::to_string(ended) + "-7";
  const std::string ofLiving = "share-" + std::to_string(living.pid()) + "-7";
  const std::string odd = "share-" + std::to_string(ended) + "-7x";
  const std::string foreign = "share-" + std::to_string(ended) + "-8";
  make(gone, ::geteuid());
  make(ofLiving, ::geteuid());
  make(odd, ::geteuid());
  const bool canChown = ::geteuid() == 0;
  if (canChown) make(foreign, 4242);

  // (Another engine starting meanwhile, another test say, may have removed
  // the ended process's block first.)
  share::RemoveBlocksOfEndedProcesses();
  const std::vector<std::string> left = testsupport::ShmNames();
  auto has = [&](const std::string& name) { return std::find(left.begin(), left.end(), name) != left.end(); };
  EXPECT_FALSE(has(gone));
  EXPECT_TRUE(has(ofLiving));
  EXPECT_TRUE(has(odd));
  if (canChown) {
    EXPECT_TRUE(has(foreign));
  }
  for (const std::string& name : {ofLiving, odd, foreign}) ::shm_unlink(("/" + name).c_str());
}

// A helper that was let go but has not ended yet (a stopped decoder, which
// cannot act on its stop request) goes with the project, not later.
TEST_F(Lifetime, DestroyKillsAndCollectsTheHelpersLetGo) {
  DECODER_INFO info{};
  ASSERT_EQ(CutEngine_GetMediaInfo(Fixture("red.mp4").c_str(), "", &info), 0);
  ASSERT_GT(CutEngine_AddVideo(Fixture("red.mp4").c_str(), &info, 0, 0, 4000000, 0, 0), 0);
  {
    CTimeLineBase composition;
    composition.SetProject(*g_VideoManager);
    ASSERT_TRUE(composition.Init(1, 10, 22050, 2, 16, 406, 258));
    composition.NextTime();
    composition.ProcessFrame(0);
    ASSERT_EQ(testsupport::ChildrenNamed("ffdec").size(), 1u);
    for (pid_t pid : testsupport::ChildrenNamed("ffdec")) ::kill(pid, SIGSTOP);
  }
  CutEngineDestory();
  EXPECT_TRUE(testsupport::ChildrenNamed("ffdec").empty());
}

}  // namespace
