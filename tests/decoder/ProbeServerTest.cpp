// Probe batches: within CutEngine_BeginMediaInfoBatch .. End the engine's
// probes go to long-lived "ffdec --probe-server" children, forked by the
// waiting decoder spare where there is one. A server answers
// many requests alike to a probe child of its own, survives files it cannot
// read, and one that dies or hangs fails only the probe it had and is
// replaced. Paths that are no regular files are never handed to a child.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ProbeServers.h"
#include "ShareLayout.h"
#include "TestSupport.h"
#include "cutengine/CutEngine.h"

namespace {

using testsupport::ChildrenNamed;
using testsupport::Fixture;
using testsupport::TempDir;
using testsupport::WaitUntil;

constexpr int kEndMs = 20000;  // anti-hang bound for servers to go

DECODER_INFO PoisonedInfo() {
  DECODER_INFO info;
  std::memset(&info, 0x5a, sizeof info);
  return info;
}

// The record without its thumbnail path.
bool SameDescription(const DECODER_INFO& a, const DECODER_INFO& b) {
  return std::memcmp(&a, &b, offsetof(DECODER_INFO, m_Thumbnail)) == 0;
}

// The servers each request went to.
class SentTo {
 public:
  SentTo() {
    engine::SetRequestSentHook([this](pid_t pid) {
      std::lock_guard<std::mutex> hold(lock_);
      pids_.push_back(pid);
      if (action_) action_(pid, int(pids_.size()));
    });
  }
  ~SentTo() { engine::SetRequestSentHook({}); }
  // Runs after the request numbered `n` (from 1) went to `pid`.
  void Then(std::function<void(pid_t pid, int n)> action) {
    std::lock_guard<std::mutex> hold(lock_);
    action_ = std::move(action);
  }
  std::vector<pid_t> pids() {
    std::lock_guard<std::mutex> hold(lock_);
    return pids_;
  }

 private:
  std::mutex lock_;
  std::vector<pid_t> pids_;
  std::function<void(pid_t, int)> action_;
};

class ProbeBatch : public ::testing::Test {
 protected:
  void TearDown() override {
    // Whatever a case left open.
    for (int i = 0; i < 4; ++i) CutEngine_EndMediaInfoBatch();
    EXPECT_EQ(engine::ProbeServerCount(), 0);
    EXPECT_TRUE(WaitUntil(kEndMs, [] { return ChildrenNamed("ffdec_probe").empty(); }));
  }
};

TEST_F(ProbeBatch, OneServerAnswersManyRequestsAsProbesOfTheirOwnWould) {
  struct Case {
    const char* fixture;
    int result;
    bool thumbnail;
  };
  // Files it cannot read among those it can: the server goes on.
  const Case cases[] = {{"clip.mp4", 0, true},    {"text.mp4", -1, false},  {"silent.mp4", 0, true},
                        {"tone.wav", 0, false},   {"truncated.mp4", -1, false}, {"tone.m4a", 0, false},
                        {"picture.png", 0, true}, {"clip.mp4", 0, true}};
  TempDir dir;
  std::vector<DECODER_INFO> alone;
  for (size_t i = 0; i < std::size(cases); ++i) {
    DECODER_INFO info = PoisonedInfo();
    ASSERT_EQ(CutEngine_GetMediaInfo(Fixture(cases[i].fixture).c_str(),
                                     dir.File("alone" + std::to_string(i) + ".png").c_str(), &info),
              cases[i].result)
        << cases[i].fixture;
    alone.push_back(info);
  }
  EXPECT_EQ(engine::ProbeServerCount(), 0);  // no batch: a child each

  SentTo sent;
  CutEngine_BeginMediaInfoBatch();
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(std::string(c.fixture) + " round " + std::to_string(round));
      const std::string thumbnail = dir.File("served" + std::to_string(round) + "-" + std::to_string(i) + ".png");
      DECODER_INFO info = PoisonedInfo();
      ASSERT_EQ(CutEngine_GetMediaInfo(Fixture(c.fixture).c_str(), thumbnail.c_str(), &info), c.result);
      if (c.result != 0) {
        const DECODER_INFO untouched = PoisonedInfo();
        EXPECT_EQ(std::memcmp(&info, &untouched, sizeof info), 0);
        EXPECT_FALSE(testsupport::FileExists(thumbnail));
        continue;
      }
      EXPECT_TRUE(SameDescription(info, alone[i]));
      EXPECT_STREQ(info.m_Thumbnail, thumbnail.c_str());
      ASSERT_EQ(testsupport::FileExists(thumbnail), c.thumbnail);
      if (c.thumbnail) {
        EXPECT_EQ(testsupport::ReadFile(thumbnail),
                  testsupport::ReadFile(dir.File("alone" + std::to_string(i) + ".png")));
      }
      EXPECT_EQ(engine::ProbeServerCount(), 1);
    }
  }
  const std::vector<pid_t> pids = sent.pids();
  ASSERT_EQ(pids.size(), 3 * std::size(cases));
  EXPECT_EQ(std::set<pid_t>(pids.begin(), pids.end()).size(), 1u);  // one server for all
  EXPECT_EQ(ChildrenNamed("ffdec_probe").size(), 1u);
  EXPECT_TRUE(ChildrenNamed("ffdec").empty());
  CutEngine_EndMediaInfoBatch();
  EXPECT_EQ(engine::ProbeServerCount(), 0);
}

TEST_F(ProbeBatch, ProbesOnManyThreadsShareAtMostOneServerPerProcessor) {
  TempDir dir;
  const char* fixtures[] = {"clip.mp4", "silent.mp4", "tone.wav", "picture.png"};
  std::vector<DECODER_INFO> alone;
  for (const char* fixture : fixtures) {
    DECODER_INFO info{};
    ASSERT_EQ(CutEngine_GetMediaInfo(Fixture(fixture).c_str(), "", &info), 0);
    alone.push_back(info);
  }
  cpu_set_t set;
  CPU_ZERO(&set);
  ASSERT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
  const int limit = std::min(CPU_COUNT(&set), engine::kMaxProbeServers);

  constexpr int kThreads = 12, kEach = 4;
  std::atomic<int> most{0};
  std::atomic<int> wrong{0};
  CutEngine_BeginMediaInfoBatch();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int k = 0; k < kEach; ++k) {
        const int which = (t + k) % int(std::size(fixtures));
        const std::string thumbnail = dir.File("t" + std::to_string(t) + "-" + std::to_string(k) + ".bmp");
        DECODER_INFO info = PoisonedInfo();
        if (CutEngine_GetMediaInfo(Fixture(fixtures[which]).c_str(), thumbnail.c_str(), &info) != 0 ||
            !SameDescription(info, alone[size_t(which)]))
          ++wrong;
        int seen = engine::ProbeServerCount();
        int before = most.load();
        while (seen > before && !most.compare_exchange_weak(before, seen)) {
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_GE(most.load(), 1);
  EXPECT_LE(most.load(), limit);
  EXPECT_LE(int(ChildrenNamed("ffdec_probe").size()), limit);
  CutEngine_EndMediaInfoBatch();
}

TEST_F(ProbeBatch, AServerKilledMidRequestFailsThatProbeAndIsReplaced) {
  SentTo sent;
  sent.Then([](pid_t pid, int n) {
    if (n == 2) ::kill(pid, SIGKILL);
  });
  CutEngine_BeginMediaInfoBatch();
  const std::string clip = Fixture("clip.mp4");
  DECODER_INFO info = PoisonedInfo();
  ASSERT_EQ(CutEngine_GetMediaInfo(clip.c_str(), "", &info), 0);
  info = PoisonedInfo();
  EXPECT_EQ(CutEngine_GetMediaInfo(clip.c_str(), "", &info), -1);
  const DECODER_INFO untouched = PoisonedInfo();
  EXPECT_EQ(std::memcmp(&info, &untouched, sizeof info), 0);
  EXPECT_EQ(engine::ProbeServerCount(), 0);
  ASSERT_EQ(CutEngine_GetMediaInfo(clip.c_str(), "", &info), 0);
  EXPECT_EQ(info.m_Width, 320);
  const std::vector<pid_t> pids = sent.pids();
  ASSERT_EQ(pids.size(), 3u);
  EXPECT_EQ(pids[0], pids[1]);
  EXPECT_NE(pids[2], pids[1]);
  EXPECT_EQ(engine::ProbeServerCount(), 1);
  CutEngine_EndMediaInfoBatch();
}

TEST_F(ProbeBatch, AServerThatHangsIsKilledAfterTheTimeoutAndReplaced) {
  SentTo sent;
  sent.Then([](pid_t pid, int n) {
    if (n == 1) ::kill(pid, SIGSTOP);
  });
  CutEngine_BeginMediaInfoBatch();
  const std::string clip = Fixture("clip.mp4");
  DECODER_INFO info = PoisonedInfo();
  EXPECT_EQ(engine::ProbeThroughServer(clip.c_str(), "", 0, 300, &info), engine::ServedProbe::kFailed);
  const pid_t stuck = sent.pids().at(0);
  EXPECT_TRUE(WaitUntil(kEndMs, [&] { return ::kill(stuck, 0) != 0; }));  // killed and collected
  EXPECT_EQ(engine::ProbeThroughServer(clip.c_str(), "", 0, 30000, &info), engine::ServedProbe::kDescribed);
  EXPECT_EQ(info.m_Width, 320);
  EXPECT_NE(sent.pids().at(1), stuck);
  CutEngine_EndMediaInfoBatch();
}

TEST_F(ProbeBatch, AServerThatEndedWhileIdleIsReplacedWithoutFailingAProbe) {
  SentTo sent;
  CutEngine_BeginMediaInfoBatch();
  const std::string clip = Fixture("clip.mp4");
  DECODER_INFO info{};
  ASSERT_EQ(CutEngine_GetMediaInfo(clip.c_str(), "", &info), 0);
  const pid_t first = sent.pids().at(0);
  ::kill(first, SIGKILL);
  // Dead, not yet collected.
  ASSERT_TRUE(WaitUntil(kEndMs, [&] {
    const std::string stat = testsupport::ReadFile("/proc/" + std::to_string(first) + "/stat");
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
  }));
  EXPECT_EQ(CutEngine_GetMediaInfo(clip.c_str(), "", &info), 0);
  EXPECT_NE(sent.pids().at(1), first);
  EXPECT_EQ(engine::ProbeServerCount(), 1);
  CutEngine_EndMediaInfoBatch();
}

// The sockets among the open descriptors of `pid`.
int SocketsOf(pid_t pid) {
  std::error_code error;
  std::filesystem::directory_iterator entry("/proc/" + std::to_string(pid) + "/fd", error);
  int count = 0;
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    std::error_code unread;
    const auto target = std::filesystem::read_symlink(entry->path(), unread);
    if (!unread && target.string().rfind("socket:", 0) == 0) ++count;
  }
  return error ? -1 : count;
}

// A batch's servers are forked by the waiting decoder spare, which loaded the
// libraries once, instead of each loading them anew: each shows the spare's
// command line, and the spare, still waiting, keeps no copy of their
// channels (the engine sees a server's end close only once every copy has).
TEST_F(ProbeBatch, ServersAreForkedByTheWaitingSpareWhichKeepsNoCopyOfTheirChannels) {
  const std::string clip = Fixture("clip.mp4");
  DECODER_INFO info{};
  ASSERT_EQ(CutEngine_GetMediaInfo(clip.c_str(), "", &info), 0);  // leaves a spare waiting
  std::vector<pid_t> spares;
  ASSERT_TRUE(WaitUntil(kEndMs, [&] { return (spares = ChildrenNamed("ffdec_spare")).size() == 1; }));
  const int sockets = SocketsOf(spares[0]);  // its channel, and any it inherited
  ASSERT_GE(sockets, 1);
  CutEngine_BeginMediaInfoBatch();
  std::vector<std::thread> threads;
  std::atomic<int> described{0};
  for (int i = 0; i < 3; ++i)
    threads.emplace_back([&] {
      DECODER_INFO mine{};
      if (CutEngine_GetMediaInfo(clip.c_str(), "", &mine) == 0) described.fetch_add(1);
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(described.load(), 3);
  const std::vector<pid_t> servers = ChildrenNamed("ffdec_probe");
  ASSERT_FALSE(servers.empty());
  for (pid_t server : servers) {
    const std::string commandLine = testsupport::ReadFile("/proc/" + std::to_string(server) + "/cmdline");
    EXPECT_NE(commandLine.find(share::kSpareArgument), std::string::npos) << commandLine;
  }
  EXPECT_EQ(ChildrenNamed("ffdec_spare"), spares);
  EXPECT_TRUE(WaitUntil(kEndMs, [&] { return SocketsOf(spares[0]) == sockets; }));  // no server's channel
  ASSERT_EQ(CutEngine_GetMediaInfo(clip.c_str(), "", &info), 0);  // served as before
  CutEngine_EndMediaInfoBatch();
}

TEST_F(ProbeBatch, BatchesNestAndTheLastEndLetsTheServersGo) {
  const std::string clip = Fixture("clip.mp4");
  DECODER_INFO info{};
  CutEngine_EndMediaInfoBatch();  // without a batch: nothing happens
  CutEngine_BeginMediaInfoBatch();
  CutEngine_BeginMediaInfoBatch();
  ASSERT_EQ(CutEngine_GetMediaInfo(clip.c_str(), "", &info), 0);
  CutEngine_EndMediaInfoBatch();
  ASSERT_EQ(CutEngine_GetMediaInfo(clip.c_str(), "", &info), 0);
  EXPECT_EQ(engine::ProbeServerCount(), 1);  // the outer batch keeps it
  CutEngine_EndMediaInfoBatch();
  EXPECT_EQ(engine::ProbeServerCount(), 0);
  EXPECT_TRUE(WaitUntil(kEndMs, [] { return ChildrenNamed("ffdec_probe").empty(); }));
  // A spare decoder waits for the decoders that follow a batch.
  EXPECT_EQ(ChildrenNamed("ffdec_spare").size(), 1u);
  // After the batch, a probe has a child of its own again.
  ASSERT_EQ(CutEngine_GetMediaInfo(clip.c_str(), "", &info), 0);
  EXPECT_EQ(engine::ProbeServerCount(), 0);
  EXPECT_TRUE(ChildrenNamed("ffdec_probe").empty());
}

// A folder, a fifo or a device gets the result of a file that cannot be
// opened, and no child is started for it (a child opening a fifo would wait
// for a writer).
TEST_F(ProbeBatch, PathsThatAreNoRegularFilesAreRefusedWithoutAChild) {
  TempDir dir;
  const std::string fifo = dir.File("pipe.mp4");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.File("folder.mp4");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string link = dir.File("link.mp4");
  ASSERT_EQ(::symlink(Fixture("clip.mp4").c_str(), link.c_str()), 0);
  for (bool batch : {false, true}) {
    if (batch) CutEngine_BeginMediaInfoBatch();
    for (const std::string& path : {fifo, folder, std::string("/dev/null"), std::string("/dev/zero")}) {
      SCOPED_TRACE(path + (batch ? " in a batch" : ""));
      const int32_t blocks = i_name_count;
      DECODER_INFO info = PoisonedInfo();
      EXPECT_EQ(CutEngine_GetMediaInfo(path.c_str(), dir.File("t.png").c_str(), &info), -1);
      const DECODER_INFO untouched = PoisonedInfo();
      EXPECT_EQ(std::memcmp(&info, &untouched, sizeof info), 0);
      EXPECT_EQ(i_name_count, blocks);  // no options block, so no child
      EXPECT_EQ(engine::ProbeServerCount(), 0);
    }
    // A link to a regular file is one.
    DECODER_INFO info{};
    EXPECT_EQ(CutEngine_GetMediaInfo(link.c_str(), "", &info), 0);
    if (batch) CutEngine_EndMediaInfoBatch();
  }
  EXPECT_FALSE(testsupport::FileExists(dir.File("t.png")));
}

}  // namespace
