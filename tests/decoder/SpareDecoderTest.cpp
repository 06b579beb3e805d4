// "ffdec" started through a spare: the next start is handed to the spare that
// waits (libraries loaded), a new one is left waiting, and a spare that died
// or is no longer wanted never stands in the way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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

TEST_F(SpareDecoder, TheNextStartIsHandedToTheWaitingSpareAndANewOneWaits) {
  const pid_t first = engine::StartDecoderHelper(MissingBlock(1), 0);
  ASSERT_GT(first, 0);
  const pid_t spare = WaitingSpare();
  ASSERT_GT(spare, 0);
  EXPECT_NE(spare, first);

  const pid_t second = engine::StartDecoderHelper(MissingBlock(2), 0);
  EXPECT_EQ(second, spare);
  EXPECT_EQ(ExitCodeOf(first), 2);
  EXPECT_EQ(ExitCodeOf(second), 2) << "the spare did not get its block name";

  const pid_t next = WaitingSpare();
  EXPECT_GT(next, 0);
  EXPECT_NE(next, spare);
}

TEST_F(SpareDecoder, ASpareThatDiedIsReplacedByAPlainStart) {
  ASSERT_GT(ExitCodeOf(engine::StartDecoderHelper(MissingBlock(3), 0)), 0);
  const pid_t spare = WaitingSpare();
  ASSERT_GT(spare, 0);
  ::kill(spare, SIGKILL);
  ASSERT_TRUE(WaitUntil(testsupport::kHangMs, [&] { return Ended(spare); }));

  const pid_t pid = engine::StartDecoderHelper(MissingBlock(4), 0);
  ASSERT_GT(pid, 0);
  EXPECT_NE(pid, spare);
  EXPECT_EQ(ExitCodeOf(pid), 2);
  EXPECT_GT(WaitingSpare(), 0);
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
