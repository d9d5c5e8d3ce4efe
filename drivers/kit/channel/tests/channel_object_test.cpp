// The kit's channel objects in a driver's channel table: handlers made by InSlot reach the
// object they were made for, under the table, and never a later object in the same slot; the
// object's own thread reaches it the same way; each object knows its slot's number. And the
// channel worker: its turns run until it stops, a pause ends at a wake or the stop, and a
// blocking request on it ends at the stop.
#include "drivers/kit/channel/channel_object.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "drivers/kit/channel/channel_worker.h"
#include "platform/win/clock.h"

namespace nx::kit {
namespace {

class Channel final : public ChannelObject {
 public:
  explicit Channel(ChannelSlot slot) : ChannelObject(std::move(slot)) {}
  void Tick(DWORD) {}

  std::function<void(int)> Handler() { return InSlot(&Channel::Take); }
  bool RunOwn(const std::function<void()>& operation) { return UnderOwnSlot(operation); }

  std::vector<int> taken;

 private:
  void Take(int value) { taken.push_back(value); }
};

TEST(ChannelObject, HandlersReachTheObjectTheyWereMadeForAndNoLaterOneInItsSlot) {
  CDriverChannelTable<Channel, 2> table;
  const int slot = CreateChannel(table, nullptr, nullptr);
  ASSERT_EQ(slot, 0);
  std::function<void(int)> handler;
  table.With(slot, [&](Channel& channel) { handler = channel.Handler(); });
  handler(1);
  table.With(slot, [&](Channel& channel) {
    EXPECT_EQ(channel.taken, std::vector<int>{1});
    EXPECT_TRUE(channel.RunOwn([] {}));
  });

  // The channel deleted and made again in the same slot: the old handler passes it by, and an
  // empty slot takes nothing either.
  table.Delete(slot);
  handler(2);
  ASSERT_EQ(CreateChannel(table, nullptr, nullptr), slot);
  handler(3);
  table.With(slot, [&](Channel& channel) { EXPECT_TRUE(channel.taken.empty()); });
}

TEST(ChannelObject, ObjectsKnowTheNumberOfTheirSlot) {
  CDriverChannelTable<Channel, 3> table;
  ASSERT_EQ(CreateChannel(table, nullptr, nullptr), 0);
  ASSERT_EQ(CreateChannel(table, nullptr, nullptr), 1);
  table.Delete(0);
  ASSERT_EQ(CreateChannel(table, nullptr, nullptr), 0);
  for (const int slot : {0, 1}) table.With(slot, [&](Channel& channel) { EXPECT_EQ(channel.SlotNumber(), slot); });
}

TEST(ChannelObject, AnObjectOutsideATableReachesNothing) {
  Channel channel(ChannelSlot{});
  EXPECT_EQ(channel.SlotNumber(), -1);
  channel.Handler()(1);
  EXPECT_TRUE(channel.taken.empty());
  EXPECT_FALSE(channel.RunOwn([] { ADD_FAILURE(); }));
}

TEST(ChannelWorker, TurnsRunUntilTheStopAndAPauseEndsAtAWakeOrTheStop) {
  nx::win::SimulatedTick tick{1000};
  nx::win::ScopedTickSource scope{tick};
  std::atomic<int> turns{0};
  std::atomic<bool> woken{false};
  ChannelWorker worker;
  ASSERT_TRUE(worker.Start([&] {
    ++turns;
    if (worker.Pause(60000)) woken = true;  // the tick never moves: only a wake ends it
  }));
  for (int i = 0; i < 2000 && turns.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  worker.Wake();
  for (int i = 0; i < 2000 && !woken.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(woken.load());
  const auto began = std::chrono::steady_clock::now();
  worker.Stop();  // ends the pause the turn is in
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
  EXPECT_TRUE(worker.Stopping());
  EXPECT_GE(turns.load(), 2);
}

TEST(ChannelWorker, ABlockingRequestOnTheWorkerEndsAtTheStop) {
  nx::win::SimulatedTick tick{1000};
  nx::win::ScopedTickSource scope{tick};
  std::atomic<bool> awaiting{false};
  std::atomic<int> outcome{-1};
  auto worker = std::make_unique<ChannelWorker>();
  ASSERT_TRUE(worker->Start([&, w = worker.get()] {
    if (outcome.load() != -1) {
      w->Pause(10);
      return;
    }
    BlockingRequest request = w->Request();
    const auto end = request.Run(RequestAttempts(3), 60000, [&] {
      const auto never = std::make_shared<nx::sync::Event>(nx::sync::Event::Kind::ManualReset, false);
      awaiting = true;
      return request.AwaitReply(never) == BlockingRequest::Wake::Stopped ? BlockingRequest::AttemptEnd::Stopped()
                                                                         : BlockingRequest::AttemptEnd::NoReply();
    });
    outcome = static_cast<int>(end);
  }));
  // The reply is awaited on a tick that never moves: only the stop ends the wait.
  for (int i = 0; i < 5000 && !awaiting.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(awaiting.load());
  worker.reset();  // the destructor stops it
  EXPECT_EQ(outcome.load(), static_cast<int>(BlockingRequest::Outcome::Stopped));
}

}  // namespace
}  // namespace nx::kit
