// Data sources: one manager per name in any case, its groups serviced in name order on one
// thread per tick, duplicate names refused, and a shutdown that ends within its bound even
// when a data source never answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "plugins/tablogger/runtime/data_source_table.h"
#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/runtime/messages.h"
#include "plugins/tablogger/tests/fake_log_group.h"
#include "plugins/tablogger/tests/fake_logger_host.h"

namespace nx::tablogger::test {
namespace {

using namespace std::chrono_literals;

class SubscriptionManagerTest : public ::testing::Test {
 protected:
  // Connects the fake host so that the messages a manager reports can be read back through
  // host.Messages().
  SubscriptionManagerTest() { fn_ConnectRuntime(&host); }
  // All groups of a test write into the same record, which is what lets the tests compare the
  // order of calls across groups.
  std::shared_ptr<FakeLogGroup> Group(const std::u16string& name) {
    return std::make_shared<FakeLogGroup>(name, u"Plant", record);
  }
  size_t Count(const std::u16string& entry) {
    const auto entries = record.Entries();
    return static_cast<size_t>(std::count(entries.begin(), entries.end(), entry));
  }
  FakeLoggerHost host;
  CallRecord record;
};

TEST_F(SubscriptionManagerTest, OneManagerPerNameInAnyCaseWithTheFirstTick) {
  CDataSourceTable table;
  const auto first = table.GetDataSource(u"PlantDB", 10ms);
  const auto second = table.GetDataSource(u"plantdb", 500ms);
  const auto other = table.GetDataSource(u"Archive", 20ms);
  // Compares pointers: names that differ only in case must lead to the same manager object, not to
  // two equal ones.
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
  EXPECT_EQ(second->GetTick(), 10ms) << "the tick of the group that came first";
  EXPECT_EQ(table.GetCount(), 2u);
  table.Shutdown();
  EXPECT_EQ(table.GetCount(), 0u);
}

TEST_F(SubscriptionManagerTest, GroupsAreServicedInNameOrderOnOneThread) {
  auto manager = std::make_shared<CSubscriptionManager>(u"Plant", 10ms);
  const auto charlie = Group(u"Charlie");
  const auto alpha = Group(u"Alpha");
  const auto bravo = Group(u"Bravo");
  // Subscribed in an order that is not the name order, so the two orders checked below cannot be
  // mistaken for each other.
  for (const auto& group : {charlie, alpha, bravo}) ASSERT_TRUE(group->SubscribeTo(manager));
  // Charlie comes last by name, so five of its calls mean that several full rounds are in the
  // record.
  ASSERT_TRUE(WaitFor([&] { return Count(u"Charlie.Service") >= 5; }));
  // Ends the service before the record and the thread ids are read, so neither changes during the
  // checks.
  manager->Shutdown();

  const auto entries = record.Entries();
  const auto firstService = std::find(entries.begin(), entries.end(), u"Alpha.Service");
  ASSERT_NE(firstService, entries.end());
  EXPECT_EQ(std::vector<std::u16string>(entries.begin(), entries.begin() + 3),
            (std::vector<std::u16string>{u"Charlie.OnSubscribeComplete", u"Alpha.OnSubscribeComplete",
                                         u"Bravo.OnSubscribeComplete"}))
      << "confirmed in subscription order";
  // Six entries are two rounds of three groups. They show that the name order holds again on the
  // next tick.
  EXPECT_EQ(std::vector<std::u16string>(firstService, firstService + 6),
            (std::vector<std::u16string>{u"Alpha.Service", u"Bravo.Service", u"Charlie.Service", u"Alpha.Service",
                                         u"Bravo.Service", u"Charlie.Service"}));
  std::set<std::thread::id> threads;
  for (const auto& group : {charlie, alpha, bravo}) {
    for (const auto id : group->ServiceThreads()) threads.insert(id);
  }
  // One id over all three groups means that they share a service thread; the next check shows that
  // it is not the test's own.
  EXPECT_EQ(threads.size(), 1u);
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST_F(SubscriptionManagerTest, SecondSubscriptionUnderANameIsRefused) {
  auto manager = std::make_shared<CSubscriptionManager>(u"Plant", 10ms);
  const auto first = Group(u"Line");
  ASSERT_TRUE(first->SubscribeTo(manager));
  ASSERT_TRUE(WaitFor([&] { return Count(u"Line.OnSubscribeComplete") == 1; }));
  // The refused group has the same name and record as the first, so any call made on it would show
  // up among the "Line" entries.
  EXPECT_FALSE(Group(u"Line")->SubscribeTo(manager));
  ASSERT_TRUE(WaitFor([&] { return Count(u"Line.Service") >= 2; })) << "the first keeps running";
  manager->Unsubscribe(u"Line");
  // A name that was not subscribed is ignored and adds no entry.
  manager->Unsubscribe(u"Unknown");
  // Read without a wait, so the confirmation has to be recorded before Unsubscribe returns.
  EXPECT_EQ(Count(u"Line.OnUnsubscribeComplete"), 1u);
}

TEST_F(SubscriptionManagerTest, ShutdownStopsThenUninitialisesEveryGroup) {
  auto manager = std::make_shared<CSubscriptionManager>(u"Plant", 10ms);
  // The test keeps no pointer to these groups. The manager has to own them, or they would be gone
  // before the shutdown calls recorded below.
  for (const auto* name : {u"B", u"A"}) ASSERT_TRUE(Group(name)->SubscribeTo(manager));
  ASSERT_TRUE(WaitFor([&] { return Count(u"B.OnSubscribeComplete") == 1 && Count(u"A.OnSubscribeComplete") == 1; }));
  record.Clear();
  manager->Shutdown();
  // Every group is stopped before the first is uninitialised. Both passes go by name, A before B,
  // although B subscribed first.
  EXPECT_EQ(record.Entries(),
            (std::vector<std::u16string>{u"A.Stop", u"B.Stop", u"A.Uninitialize", u"A.OnUnsubscribeComplete",
                                         u"B.Uninitialize", u"B.OnUnsubscribeComplete"}));
}

TEST_F(SubscriptionManagerTest, ShutdownWithoutSubscribersReturnsAtOnce) {
  CSubscriptionManager manager(u"Plant", 10ms);
  const auto start = std::chrono::steady_clock::now();
  manager.Shutdown();
  // With no group there is no service to wait for, so 50 ms is plenty.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 50ms);
}

TEST_F(SubscriptionManagerTest, ShutdownEndsWithinItsBoundWhenTheDataSourceNeverAnswers) {
  auto manager = std::make_shared<CSubscriptionManager>(u"Plant", 10ms);
  const auto group = Group(u"Line");
  group->dataSource = std::make_shared<SilentDataSource>();
  ASSERT_TRUE(group->SubscribeTo(manager));
  // The cast is needed because the group holds its source by the base type, which lacks IsCalled.
  // Shutdown must start only once the query is in progress.
  ASSERT_TRUE(WaitFor([&] { return static_cast<SilentDataSource&>(*group->dataSource).IsCalled(); }));
  const auto start = std::chrono::steady_clock::now();
  manager->Shutdown();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, kServiceStopBound);
  // The extra second is room for the thread to notice the time-out and end. The check above is the
  // wider promise that Shutdown makes to its callers.
  EXPECT_LE(took, kQueryTimeout + 1s) << "the query's time-out ends the wait";
  EXPECT_TRUE(host.Messages().empty()) << "the thread ended and was joined";
}

TEST_F(SubscriptionManagerTest, AThreadThatOverrunsIsReportedAndLeftWithWhatItUses) {
  // The third argument shortens the stop bound to 200 ms, so that the service overruns it soon.
  auto manager = std::make_shared<CSubscriptionManager>(u"Plant", 10ms, 200ms);
  auto group = Group(u"Line");
  // Made with `true`, the source holds its caller until Release, so the thread cannot end within
  // the bound.
  auto source = std::make_shared<SilentDataSource>(true);
  group->dataSource = source;
  ASSERT_TRUE(group->SubscribeTo(manager));
  ASSERT_TRUE(WaitFor([&] { return source->IsCalled(); }));
  // A weak pointer watches the group without keeping it alive. With the test's own pointer reset
  // on the next line, whatever still owns the group is on the runtime's side.
  const std::weak_ptr<FakeLogGroup> watched = group;
  group.reset();

  const auto start = std::chrono::steady_clock::now();
  manager->Shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  const auto messages = host.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].level, 1);
  EXPECT_NE(messages[0].text.find(u"data source 'Plant' service"), std::u16string::npos);
  // Even with the manager let go, the running thread must still hold the group it is servicing.
  manager.reset();
  EXPECT_FALSE(watched.expired()) << "the group stays alive while its service runs";
  // Lets the blocked thread finish while the fixture's record and host still exist.
  source->Release();
  EXPECT_TRUE(WaitFor([&] { return watched.expired(); })) << "and goes when the thread ends";
}

}  // namespace
}  // namespace nx::tablogger::test
