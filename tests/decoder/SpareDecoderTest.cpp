// "ffdec" started through its spare: each start after the first is forked by
// the spare that waits (libraries loaded) as a child of ours, the spare keeps
// waiting, and a spare that died or is no longer wanted never stands in the
// way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "HelperProcess.h"
#include "SpareDecoder.h"
#include "TestSupport.h"

namespace {

using testsupport::ChildrenNamed;
using testsupport::WaitUntil;

// A block name of ours that names no block: "ffdec" given it ends with 2
// (a spare given no name at all would end with 0).
std::string MissingBlock(int n) { return "share-" + std::to_string(::getpid()) + "-" + std::to_string(900000 + n); }

int ExitCodeOf(pid_t pid) {
  const int status = engine::WaitOrKill(pid, 20000);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Dead and not yet collected.
bool Ended(pid_t pid) {
  const std::string stat = testsupport::ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

pid_t WaitingSpare() {
  pid_t spare = -1;
  WaitUntil(20000, [&] {
    const auto spares = ChildrenNamed("ffdec_spare");
    if (spares.size() == 1) spare = spares.front();
    return spares.size() == 1;
  });
  return spare;
}

class SpareDecoder : public ::testing::Test {
 protected:
  void SetUp() override { engine::EndSpareDecoder(); }
  void TearDown() override {
    engine::EndSpareDecoder();
    EXPECT_TRUE(ChildrenNamed("ffdec_spare").empty());
  }
};

// The parent's id in /proc/PID/stat, or -1.
pid_t ParentOf(pid_t pid) {
  const std::string stat = testsupport::ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  int parent = -1;
  if (close == std::string::npos || std::sscanf(stat.c_str() + close + 2, "%*c %d", &parent) != 1) return -1;
  return parent;
}

TEST_F(SpareDecoder, EachStartIsForkedByTheWaitingSpareAsAChildOfOurs) {
  const pid_t first = engine::StartDecoderHelper(MissingBlock(1), 0);
  ASSERT_GT(first, 0);
  const pid_t spare = WaitingSpare();
  ASSERT_GT(spare, 0);
  EXPECT_NE(spare, first);
  EXPECT_EQ(ExitCodeOf(first), 2);

  for (int n = 2; n < 5; ++n) {
    const pid_t forked = engine::StartDecoderHelper(MissingBlock(n), 0);
    ASSERT_GT(forked, 0);
    EXPECT_NE(forked, spare);
    EXPECT_EQ(ParentOf(forked), ::getpid());
    // 2: it read the block name it was forked for, and found no such block.
    EXPECT_EQ(ExitCodeOf(forked), 2) << "start " << n;
    EXPECT_EQ(WaitingSpare(), spare) << "the spare did not keep waiting";
  }
}

// A spare waits, other than `gone`.
void ExpectANewSpareInPlaceOf(pid_t gone) {
  const pid_t next = WaitingSpare();
  EXPECT_GT(next, 0);
  EXPECT_NE(next, gone);
}

// The command line of a running or ended child.
std::string CommandLineOf(pid_t pid) { return testsupport::ReadFile("/proc/" + std::to_string(pid) + "/cmdline"); }

// A spare that died stands in nobody's way: a new one forks the start.
TEST_F(SpareDecoder, ASpareThatDiedIsReplacedByANewOne) {
  ASSERT_GT(ExitCodeOf(engine::StartDecoderHelper(MissingBlock(3), 0)), 0);
  const pid_t spare = WaitingSpare();
  ASSERT_GT(spare, 0);
  ::kill(spare, SIGKILL);
  ASSERT_TRUE(WaitUntil(testsupport::kHangMs, [&] { return Ended(spare); }));

  const pid_t pid = engine::StartDecoderHelper(MissingBlock(4), 0);
  ASSERT_GT(pid, 0);
  EXPECT_NE(pid, spare);
  EXPECT_EQ(ExitCodeOf(pid), 2);
  ExpectANewSpareInPlaceOf(spare);
}

// A spare that does not answer (stopped) is ended and collected after a
// while; the decoder starts plain, and a new spare waits.
TEST_F(SpareDecoder, ASpareThatDoesNotAnswerGivesWayToAPlainStart) {
  ASSERT_GT(ExitCodeOf(engine::StartDecoderHelper(MissingBlock(6), 0)), 0);
  const pid_t spare = WaitingSpare();
  ASSERT_GT(spare, 0);
  ASSERT_EQ(::kill(spare, SIGSTOP), 0);

  const pid_t pid = engine::StartDecoderHelper(MissingBlock(7), 0);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(::waitpid(spare, nullptr, WNOHANG), -1) << "the stopped spare was not collected";
  // Until the start runs the helper, its command line is ours; afterwards
  // a plain start shows its block's name, a fork the spare's argument.
  std::string commandLine;
  WaitUntil(testsupport::kHangMs, [&] {
    commandLine = CommandLineOf(pid);
    return commandLine.find("ffdec") != std::string::npos;
  });
  EXPECT_NE(commandLine.find(MissingBlock(7)), std::string::npos) << commandLine;
  EXPECT_EQ(ExitCodeOf(pid), 2);
  ExpectANewSpareInPlaceOf(spare);
}

TEST_F(SpareDecoder, ASpareNoLongerWantedEndsAndIsCollected) {
  ASSERT_GT(ExitCodeOf(engine::StartDecoderHelper(MissingBlock(5), 0)), 0);
  const pid_t spare = WaitingSpare();
  ASSERT_GT(spare, 0);
  engine::EndSpareDecoder();
  EXPECT_TRUE(ChildrenNamed("ffdec_spare").empty());
  EXPECT_EQ(::waitpid(spare, nullptr, WNOHANG), -1) << "left as a zombie";
}

}  // namespace
