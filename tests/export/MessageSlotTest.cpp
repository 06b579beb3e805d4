// The message slot's keeping of an export's end sent before any callback was
// registered, and the slot of a player, which keeps nothing.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "EngineMessages.h"

namespace {

std::vector<std::pair<int, int>> g_received;
void Record(int code, int argument) { g_received.emplace_back(code, argument); }

TEST(MessageSlot, KeepingSlotDeliversAnEarlyMessageOnceToTheNextCallback) {
  struct Case {
    bool keep;
    int sentBefore;      // messages sent before the callback is set
    size_t deliveredAtSet;
  } cases[] = {{true, 0, 0}, {true, 1, 1}, {true, 2, 1}, {false, 1, 0}};
  for (const Case& c : cases) {
    g_received.clear();
    engine::MessageSlot slot(c.keep);
    for (int i = 0; i < c.sentBefore; ++i) slot.Send(1001, 7 + i);
    slot.SetCallback(Record);
    ASSERT_EQ(g_received.size(), c.deliveredAtSet) << c.keep << " " << c.sentBefore;
    if (c.deliveredAtSet == 1) {
      EXPECT_EQ(g_received[0], std::make_pair(1001, 7));
    }
    // Set again: nothing kept any more.
    slot.SetCallback(Record);
    EXPECT_EQ(g_received.size(), c.deliveredAtSet);
    slot.Send(1002, 0);
    EXPECT_EQ(g_received.size(), c.deliveredAtSet + 1);
  }
}

TEST(MessageSlot, ClearingTheCallbackDoesNotReleaseTheKeptMessage) {
  g_received.clear();
  engine::MessageSlot slot(true);
  slot.Send(1001, 1);
  slot.SetCallback(nullptr);
  EXPECT_TRUE(g_received.empty());
  slot.SetCallback(Record);
  ASSERT_EQ(g_received.size(), 1u);
  EXPECT_EQ(g_received[0].second, 1);
}

std::atomic<int> g_count{0};
void Count(int, int) { g_count.fetch_add(1); }

TEST(MessageSlot, AnEndRacingTheRegistrationArrivesExactlyOnce) {
  for (int round = 0; round < 200; ++round) {
    g_count.store(0);
    engine::MessageSlot slot(true);
    std::thread sender([&] { slot.Send(1001, 0); });
    slot.SetCallback(Count);
    sender.join();
    ASSERT_EQ(g_count.load(), 1) << round;
  }
}

}  // namespace
