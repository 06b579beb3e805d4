// Sleeping on a ring counter shared between processes: the other side's
// wake must reach a sleeper in another process, which is what the engine and
// its helpers rely on instead of polling.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>

#include "RingWait.h"
#include "ShareLayout.h"

namespace {

using share::Atomic;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Far longer than any wake takes, even on a loaded machine: a sleeper still
// asleep after half of it was not woken.
constexpr std::chrono::microseconds kLongLimit = 60s;

struct SharedWords {
  int32_t counter;
  int32_t sleeping;
};

class RingWait : public ::testing::Test {
 protected:
  void SetUp() override {
    void* p = ::mmap(nullptr, sizeof(SharedWords), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(p, MAP_FAILED);
    words_ = new (p) SharedWords{};
  }
  void TearDown() override { ::munmap(words_, sizeof(SharedWords)); }

  SharedWords* words_ = nullptr;
};

TEST_F(RingWait, AnotherProcessWakesTheSleeperWhenItChangesTheCounter) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The sleeper: exits 0 once it sees the counter changed.
    Atomic(words_->sleeping).store(1);
    const auto start = Clock::now();
    while (Atomic(words_->counter).load() == 0 && Clock::now() - start < kLongLimit)
      share::WaitWhileEqual(words_->counter, 0, kLongLimit);
    ::_exit(Atomic(words_->counter).load() == 7 ? 0 : 1);
  }
  while (Atomic(words_->sleeping).load() == 0) ::usleep(1000);
  ::usleep(50000);  // most likely asleep by now; a wake before the sleep is covered by the value check
  const auto changed = Clock::now();
  Atomic(words_->counter).store(7);
  share::WakeWaiters(words_->counter);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_LT(Clock::now() - changed, kLongLimit / 2) << "the wake did not reach the other process";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(RingWait, ACounterThatAlreadyMovedIsNotSleptOn) {
  Atomic(words_->counter).store(3);
  const auto start = Clock::now();
  share::WaitWhileEqual(words_->counter, 2, kLongLimit);
  EXPECT_LT(Clock::now() - start, kLongLimit / 2);
}

TEST_F(RingWait, ASleepNobodyWakesEndsAtItsLimit) {
  const auto start = Clock::now();
  share::WaitWhileEqual(words_->counter, 0, 20ms);
  EXPECT_LT(Clock::now() - start, kLongLimit / 2);
  share::WaitWhileEqual(words_->counter, 0, 0us);  // no limit, no sleep
  share::WakeWaiters(words_->counter);             // nobody asleep: harmless
}

}  // namespace
