// The notification centre: posts from any thread reach observers on the main
// thread in order; observers that are removed or destroyed before delivery
// are not called; immediate posts on the main thread are synchronous.
#include "NotificationCenter.h"

#include "TestApplication.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using notifications::Notification;
using notifications::NotificationCenter;

namespace {

// Bound of every wait for queued deliveries.
constexpr int kDeliveryWaitMs = 10000;

// Pumps the event loop by hand on the calling thread. Each poll processes pending events before it
// asks done(), so a delivery made in a poll counts in that same poll. Queued posts arrive only
// while this runs, which lets a test act between posting and delivery.
bool deliverUntil(const std::function<bool()> &done)
{
    return testsupport::WaitUntil(kDeliveryWaitMs, [&] {
        QCoreApplication::processEvents();
        return done();
    });
}

class NotificationCenterTest : public ::testing::Test {
protected:
    // Declared before center_, so the application exists when the centre is built and is destroyed
    // after it.
    TestApplication<QCoreApplication> app_;
    NotificationCenter center_;
};

TEST_F(NotificationCenterTest, PostsFromOtherThreadsArriveOnTheMainThreadInOrder)
{
    constexpr int kThreads = 3, kPerThread = 400;
    QObject context;
    std::vector<std::vector<int>> seen(kThreads);
    int received = 0;
    bool offMainThread = false;
    // The handler writes plain ints and vectors without a lock. That relies on delivery on the
    // main thread, which is also the thread that polls received below.
    center_.addObserver(&context, "tick", [&](const Notification &n) {
        // Accumulated with |= so that one delivery on a wrong thread stays visible after later
        // correct ones.
        offMainThread |= QThread::currentThread() != app_.app().thread();
        seen[n.userInfo().value("thread").toInt()].push_back(n.userInfo().value("seq").toInt());
        ++received;
    });
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([this, t] {
            for (int i = 0; i < kPerThread; ++i)
                center_.postNotification("tick", QVariant(), {{"thread", t}, {"seq", i}});
        });
    }
    // Joining before the event loop is pumped means all 3 * 400 = 1200 posts are made before the
    // first queued delivery.
    for (std::thread &poster : posters)
        poster.join();
    ASSERT_TRUE(deliverUntil([&] { return received == kThreads * kPerThread; }));
    EXPECT_FALSE(offMainThread);
    // Order is checked within each poster only: the sequences of different threads may interleave
    // freely. The size is asserted first so that the indexing below stays in range.
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), std::size_t(kPerThread)) << t;
        for (int i = 0; i < kPerThread; ++i)
            ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(NotificationCenterTest, PostsOfOneThreadKeepTheirOrderAmongNames)
{
    QObject context;
    QStringList order;
    // An empty name subscribes to every name, so this one observer records the order across names.
    center_.addObserver(&context, {}, [&](const Notification &n) { order << n.name(); });
    std::thread poster([this] {
        for (const char *name : {"a", "b", "c", "a"})
            center_.postNotification(name);
    });
    poster.join();
    // Posted after the join, so it has to come last, behind the posts already queued by the other
    // thread.
    center_.postNotification("d");
    ASSERT_TRUE(deliverUntil([&] { return order.size() == 5; }));
    // The repeated "a" must appear twice: equal posts are not merged.
    EXPECT_EQ(order, QStringList({"a", "b", "c", "a", "d"}));
}

TEST_F(NotificationCenterTest, ObserverRemovedBeforeDeliveryIsNotCalled)
{
    QObject context;
    int removedCalls = 0, keptCalls = 0;
    const auto id = center_.addObserver(&context, "n", [&](const Notification &) { ++removedCalls; });
    // The kept observer proves that the delivery took place; without it, a zero in removedCalls
    // could just mean that nothing had been delivered yet.
    center_.addObserver(nullptr, "n", [&](const Notification &) { ++keptCalls; });
    center_.postNotification("n");
    // The post is already queued here, so observers have to be checked at delivery and not only
    // when posting.
    center_.removeObserver(id);
    ASSERT_TRUE(deliverUntil([&] { return keptCalls == 1; }));
    EXPECT_EQ(removedCalls, 0);
}

TEST_F(NotificationCenterTest, ObserverDestroyedBeforeDeliveryIsNotCalled)
{
    auto *context = new QObject;
    int destroyedCalls = 0, keptCalls = 0;
    QObject keeper;
    center_.addObserver(context, "n", [&](const Notification &) { ++destroyedCalls; });
    center_.addObserver(&keeper, "n", [&](const Notification &) { ++keptCalls; });
    std::thread poster([this] { center_.postNotification("n"); });
    poster.join();
    // The join above guarantees that the notification was posted while the context was still
    // alive.
    delete context;
    ASSERT_TRUE(deliverUntil([&] { return keptCalls == 1; }));
    EXPECT_EQ(destroyedCalls, 0);
    // Destroying a context also drops its registration, leaving only the keeper's.
    EXPECT_EQ(center_.observerCount(), 1);
}

TEST_F(NotificationCenterTest, ObserverRemovedByAnEarlierOneInTheSameDeliveryIsNotCalled)
{
    QObject first, second;
    int secondCalls = 0;
    // Relies on observers being called in the order they were added: were the second called first,
    // it would count 1 before being removed.
    center_.addObserver(&first, "n", [&](const Notification &) { center_.removeObserver(&second); });
    center_.addObserver(&second, "n", [&](const Notification &) { ++secondCalls; });
    center_.postNotificationImmediately(Notification("n"));
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(NotificationCenterTest, RemovingByContextAndNameLeavesOtherNames)
{
    QObject context;
    QStringList got;
    center_.addObserver(&context, "a", [&](const Notification &n) { got << n.name(); });
    center_.addObserver(&context, "b", [&](const Notification &n) { got << n.name(); });
    center_.removeObserver(&context, "a");
    center_.postNotificationImmediately(Notification("a"));
    center_.postNotificationImmediately(Notification("b"));
    EXPECT_EQ(got, QStringList({"b"}));
    // Without a name, every remaining registration of the context goes. The post that follows
    // would otherwise make the list "b", "b".
    center_.removeObserver(&context);
    center_.postNotificationImmediately(Notification("b"));
    EXPECT_EQ(got, QStringList({"b"}));
}

TEST_F(NotificationCenterTest, ImmediatePostOnTheMainThreadIsSynchronous)
{
    QObject context;
    int calls = 0;
    center_.addObserver(&context, "now", [&](const Notification &) { ++calls; });
    center_.postNotificationImmediately(Notification("now"));
    EXPECT_EQ(calls, 1);
    center_.postNotification("now");
    EXPECT_EQ(calls, 1) << "a plain post waits for the event loop";
    ASSERT_TRUE(deliverUntil([&] { return calls == 2; }));
}

TEST_F(NotificationCenterTest, ImmediatePostFromAnotherThreadIsQueuedToTheMainThread)
{
    QObject context;
    std::atomic<int> calls = 0;
    QThread *deliveredOn = nullptr;
    center_.addObserver(&context, "now", [&](const Notification &) {
        deliveredOn = QThread::currentThread();
        ++calls;
    });
    std::thread poster([this] { center_.postNotificationImmediately(Notification("now")); });
    poster.join();
    // The main thread has processed no events since the post, so a count other than zero would
    // mean that the handler ran on the posting thread.
    EXPECT_EQ(calls.load(), 0);
    ASSERT_TRUE(deliverUntil([&] { return calls == 1; }));
    EXPECT_EQ(deliveredOn, app_.app().thread());
}

TEST_F(NotificationCenterTest, ObjectFiltersMatchPointersAndValues)
{
    QObject context, sender, other;
    int fromSender = 0, fromForm = 0, any = 0;
    center_.addObserver(&context, "skin", [&](const Notification &) { ++fromSender; },
                        QVariant::fromValue<QObject *>(&sender));
    center_.addObserver(&context, "skin", [&](const Notification &) { ++fromForm; }, QString("converter"));
    center_.addObserver(&context, "skin", [&](const Notification &) { ++any; });
    center_.postNotificationImmediately(Notification("skin", &sender));
    center_.postNotificationImmediately(Notification("skin", &other));
    center_.postNotificationImmediately(Notification("skin", QString("converter")));
    center_.postNotificationImmediately(Notification("skin", QString("winMain")));
    // Of the four posts, the pointer filter matches only &sender and the string filter only
    // "converter", while the observer without a filter gets all four.
    EXPECT_EQ(fromSender, 1);
    EXPECT_EQ(fromForm, 1);
    EXPECT_EQ(any, 4);
}

TEST_F(NotificationCenterTest, ObjectDestroyedBeforeDeliveryReadsAsNull)
{
    QObject context;
    auto *sender = new QObject;
    int calls = 0;
    bool objectWasNull = false;
    int filteredCalls = 0;
    center_.addObserver(&context, "n", [&](const Notification &n) {
        ++calls;
        // The object is read both as a pointer and through its variant, since neither may expose
        // the deleted sender.
        objectWasNull = n.objectPointer() == nullptr && n.object().value<QObject *>() == nullptr;
    });
    // This filter holds the address of the sender deleted below, so comparing stored addresses
    // alone would still match.
    center_.addObserver(&context, "n", [&](const Notification &) { ++filteredCalls; },
                        QVariant::fromValue<QObject *>(sender));
    center_.postNotification("n", sender);
    delete sender;
    ASSERT_TRUE(deliverUntil([&] { return calls == 1; }));
    EXPECT_TRUE(objectWasNull);
    EXPECT_EQ(filteredCalls, 0) << "a destroyed object matches no filter";
}

TEST_F(NotificationCenterTest, EmptyHandlerIsRefused)
{
    // An id of 0 means that nothing was registered, which the count confirms.
    EXPECT_EQ(center_.addObserver(nullptr, "n", {}), 0u);
    EXPECT_EQ(center_.observerCount(), 0);
}

// Uses no fixture, so this test creates no application; the plain post must then call the observer
// before it returns, as no event loop is pumped.
TEST(NotificationCenterWithoutApplication, DeliversAtOnce)
{
    NotificationCenter center;
    int calls = 0;
    center.addObserver(nullptr, "n", [&](const Notification &) { ++calls; });
    center.postNotification("n");
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenterDefault, IsOneCentre)
{
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
}

}  // namespace
