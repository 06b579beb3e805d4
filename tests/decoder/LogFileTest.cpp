// The engine's log file: created anew by the first entry of a process.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <unistd.h>

#include "TempPath.h"
#include "TestSupport.h"
#include "XDebug.h"

namespace {

const std::string kLog = FixedTempPath("/tmp/reelshift_logfile.log");
const std::string kRule(44, '=');

TEST(LogFile, FirstEntryFollowsTheBannerAndReplacesAnOldLog) {
  if (GetLogFileHandle() != 0) {  // an earlier case of this program made the log
    EXPECT_TRUE(testsupport::PassesInAFreshProcess());
    return;
  }
  // What a previous process left is deleted, not appended to.
  {
    FILE* old = std::fopen(kLog.c_str(), "w");
    ASSERT_NE(old, nullptr);
    std::fputs("left by an earlier process\n", old);
    std::fclose(old);
  }
  WriteLog1(3, "word\n");
  WriteLog1(0, "zero\n");
  WriteLog1(1, "one\n");
  WriteLog1(2, "two %d\n", 2);
  WriteLog1(1, nullptr);

  std::string log = testsupport::ReadFile(kLog);
  std::regex banner(kRule + "\n\\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{1,2}:\\d{1,2}\n" + kRule + "\n\n");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(log, match, banner, std::regex_constants::match_continuous)) << log;
  EXPECT_EQ(log.substr(match.length()), " *** word\n     zero\n     one\n  *  two 2\n");
  EXPECT_EQ(log.find("earlier"), std::string::npos);

  struct stat st {};
  ASSERT_EQ(::stat(kLog.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_GT(GetLogFileHandle(), 0);
}

TEST(LogFile, LinkPlantedAtTheLogPathIsNotFollowed) {
  // The log is made by a process's first entry: run alone when an earlier
  // case of this program has made it.
  if (GetLogFileHandle() != 0) {
    EXPECT_TRUE(testsupport::PassesInAFreshProcess());
    return;
  }
  testsupport::TempDir dir;
  const std::string victim = dir.File("victim.txt");
  {
    FILE* f = std::fopen(victim.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("precious\n", f);
    std::fclose(f);
  }
  ::unlink(kLog.c_str());
  ASSERT_EQ(::symlink(victim.c_str(), kLog.c_str()), 0);

  WriteLog1(3, "entry\n");

  EXPECT_EQ(testsupport::ReadFile(victim), "precious\n");
  struct stat st {};
  ASSERT_EQ(::lstat(kLog.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_NE(testsupport::ReadFile(kLog).find(" *** entry\n"), std::string::npos);
}

// Probes start on several threads at once, each handing the log to its
// helper: every caller gets the log's descriptor, none a 0 taken while
// another thread was still creating the file. The log is made once per
// process, so each round races in a fresh child process.
TEST(LogFile, ThreadsAskingForTheLogTogetherAllGetItsDescriptor) {
  constexpr int kRounds = 40;
  constexpr int kThreads = 16;
  int unlucky = 0;
  for (int round = 0; round < kRounds; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::atomic<int> waiting{kThreads};
      std::vector<int> seen(kThreads, -100);
      std::vector<std::thread> threads;
      for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
          waiting.fetch_sub(1);
          while (waiting.load() > 0) {
          }
          CreateLogFile();
          seen[i] = GetLogFileHandle();
        });
      }
      for (std::thread& t : threads) t.join();
      const int fd = GetLogFileHandle();
      bool all = fd > 0;
      for (int value : seen) all = all && value == fd;
      ::_exit(all ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    unlucky += WEXITSTATUS(status) != 0;
  }
  EXPECT_EQ(unlucky, 0) << unlucky << " of " << kRounds << " rounds had a thread without the descriptor";
  // The banner comes first, whatever thread wrote it.
  EXPECT_EQ(testsupport::ReadFile(kLog).substr(0, kRule.size()), kRule);
}

// The fixed "/tmp/" files follow CUTDESK_TMP_DIR when it is set, into a
// folder made for them; other paths and an empty setting change nothing.
TEST(LogFile, FixedTempFilesFollowTheTemporaryFolderSetting) {
  const char* before = std::getenv("CUTDESK_TMP_DIR");
  const std::string saved = before != nullptr ? before : "";
  const std::string folder = "/tmp/cutdesk-temppath-" + std::to_string(::getpid());
  ::rmdir(folder.c_str());

  ::unsetenv("CUTDESK_TMP_DIR");
  EXPECT_EQ(FixedTempPath("/tmp/reelshift_logfile.log"), "/tmp/reelshift_logfile.log");
  ::setenv("CUTDESK_TMP_DIR", "", 1);
  EXPECT_EQ(FixedTempPath("/tmp/tmp.bmp"), "/tmp/tmp.bmp");

  struct Case {
    const char* setting;
    const char* path;
    std::string moved;
  } const cases[] = {
      {"", "/tmp/tmp.bmp", folder + "/tmp.bmp"},
      {"/", "/tmp/FxBank.log", folder + "/FxBank.log"},
      {"", "/var/tmp/other.log", "/var/tmp/other.log"},
      {"", "/tmpfile", "/tmpfile"},
  };
  for (const Case& c : cases) {
    ::setenv("CUTDESK_TMP_DIR", (folder + c.setting).c_str(), 1);
    EXPECT_EQ(FixedTempPath(c.path), c.moved) << c.path;
  }
  struct stat made {};
  ASSERT_EQ(::stat(folder.c_str(), &made), 0);
  EXPECT_TRUE(S_ISDIR(made.st_mode));
  EXPECT_EQ(made.st_mode & 0777, 0700u);
  ::rmdir(folder.c_str());

  if (before != nullptr) ::setenv("CUTDESK_TMP_DIR", saved.c_str(), 1);
  else ::unsetenv("CUTDESK_TMP_DIR");
}

}  // namespace
