// The driver channel table: slots handed out lowest first, operations forwarded to the
// slot's object under the table lock, bad and empty slots ignored; a channel's own thread
// completes through its slot's operation.
#include "drivers/vallib_3/channel_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/sync/owned_thread.h"

namespace {

struct Calls {
  std::vector<DWORD> ticks;
  std::vector<std::pair<BYTE, DWORD>> bytes;
};

// A driver's channel object that records what reaches it.
class RecordingChannel {
 public:
  RecordingChannel(CChannelContext* context, CChannel*) : m_calls(*reinterpret_cast<Calls*>(context)) {}
  void Tick(DWORD elapsedMs) {
    if (elapsedMs == kThrowOnTick) throw std::runtime_error("tick failed");
    m_calls.ticks.push_back(elapsedMs);
  }
  void ReceiveByte(BYTE byte, DWORD pending) { m_calls.bytes.emplace_back(byte, pending); }
  void DecodeTagValue(CScanTag*) {}
  void AutoGenerateTagDatabase(CDevice*) {}

  static constexpr DWORD kThrowOnTick = 0xDEAD;

 private:
  Calls& m_calls;
};

using Table = CDriverChannelTable<RecordingChannel>;

// Each channel object gets its own record through the context pointer.
CChannelContext* ContextFor(Calls& calls) { return reinterpret_cast<CChannelContext*>(&calls); }

TEST(ChannelTableTest, SlotsGoLowestFirstUpToOneHundred) {
  Table table;
  std::vector<Calls> calls(Table::kSlots + 1);
  for (int i = 0; i < Table::kSlots; ++i) ASSERT_EQ(table.Create(ContextFor(calls[i]), nullptr), i);
  EXPECT_EQ(table.Create(ContextFor(calls[Table::kSlots]), nullptr), -1);
  table.Delete(40);
  table.Delete(7);
  EXPECT_EQ(table.Create(ContextFor(calls[Table::kSlots]), nullptr), 7);
  table.Clear();
  EXPECT_EQ(table.Create(ContextFor(calls[0]), nullptr), 0);
}

TEST(ChannelTableTest, OperationsReachTheirSlotsObjectOnly) {
  Table table;
  Calls first, second;
  table.Create(ContextFor(first), nullptr);
  table.Create(ContextFor(second), nullptr);
  table.Tick(1, 10);
  table.ReceiveByte(1, 0x41, 2);
  table.Tick(0, 20);
  for (int bad : {-1, 2, 99, 100}) {
    table.Tick(bad, 30);
    table.ReceiveByte(bad, 0x42, 0);
  }
  table.Delete(1);
  table.ReceiveByte(1, 0x43, 0);  // the channel just went away: dropped
  EXPECT_EQ(first.ticks, (std::vector<DWORD>{20}));
  EXPECT_EQ(second.ticks, (std::vector<DWORD>{10}));
  EXPECT_EQ(second.bytes, (std::vector<std::pair<BYTE, DWORD>>{{0x41, 2}}));
}

TEST(ChannelTableTest, AFailingOperationReleasesTheLock) {
  Table table;
  Calls calls;
  table.Create(ContextFor(calls), nullptr);
  EXPECT_THROW(table.Tick(0, RecordingChannel::kThrowOnTick), std::runtime_error);
  auto other = std::async(std::launch::async, [&] { table.Tick(0, 5); });
  ASSERT_EQ(other.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(calls.ticks, (std::vector<DWORD>{5}));
}

// A driver's table of another size, whose channel objects take the driver's own settings.
class ConfiguredChannel {
 public:
  ConfiguredChannel(CChannelContext*, CChannel*, int setting, std::unique_ptr<int> owned)
      : setting(setting), owned(std::move(owned)) {}
  int setting;
  std::unique_ptr<int> owned;
};

TEST(ChannelTableTest, TablesOfAnySizeForwardTheDriversArguments) {
  CDriverChannelTable<ConfiguredChannel, 256> table;
  for (int i = 0; i < 256; ++i) ASSERT_EQ(table.Create(nullptr, nullptr, i, std::make_unique<int>(-i)), i);
  EXPECT_EQ(table.Create(nullptr, nullptr, 0, nullptr), -1);
  int seen = 0;
  table.With(255, [&](ConfiguredChannel& channel) { seen = channel.setting + *channel.owned; });
  EXPECT_EQ(seen, 0);
  table.With(256, [&](ConfiguredChannel&) { seen = 1; });
  EXPECT_EQ(seen, 0);
}

// A driver that builds its channel objects itself (of several classes, or refusing some): a
// refused or failed construction leaves the slot free for the next.
TEST(ChannelTableTest, ABuiltChannelTakesTheLowestFreeSlotAndARefusedOneNone) {
  CDriverChannelTable<ConfiguredChannel, 3> table;
  const auto build = [](int value) {
    return
        [value](int) { return std::make_unique<ConfiguredChannel>(nullptr, nullptr, value, std::make_unique<int>(0)); };
  };
  EXPECT_EQ(table.CreateWith(build(10)), 0);
  EXPECT_EQ(table.CreateWith([](int) { return std::unique_ptr<ConfiguredChannel>(); }), -1);
  EXPECT_EQ(table.CreateWith([](int slot) {
    EXPECT_EQ(slot, 1);
    return std::unique_ptr<ConfiguredChannel>();
  }),
            -1);
  EXPECT_EQ(table.CreateWith(build(11)), 1);
  EXPECT_EQ(table.CreateWith(build(12)), 2);
  EXPECT_EQ(table.CreateWith(build(13)), -1);
  int seen = 0;
  table.With(1, [&](ConfiguredChannel& channel) { seen = channel.setting; });
  EXPECT_EQ(seen, 11);
}

// A channel with a thread of its own (a socket or worker thread) that completes requests
// the way the framework does: the scan tag table's lock, under which the framework asks the
// driver to decode each tag.
class WorkerChannel;
using WorkerTable = CDriverChannelTable<WorkerChannel>;

struct WorkerShared {
  WorkerTable* table = nullptr;
  int slot = 0;
  CCriticalSection scanTable{nx::sync::LockLevel::kScanTagTable};
  std::atomic<int> completions{0};
  std::atomic<int> decodes{0};
  std::atomic<int> ticks{0};
};

void CompleteLikeTheFramework(WorkerShared& shared) {
  nx::sync::ScopedLock<CCriticalSection> scanTable(shared.scanTable);
  shared.table->DecodeTagValue(shared.slot, nullptr);
  ++shared.completions;
}

class WorkerChannel {
 public:
  WorkerChannel(CChannelContext* context, CChannel*) : m_shared(*reinterpret_cast<WorkerShared*>(context)) {
    m_thread.Start([this] {
      while (!m_stop) {
        // The one rule for a driver's own threads: a completion runs inside the slot's
        // operation, so the slot lock comes before the scan tag table's, as on the tick.
        m_shared.table->With(m_shared.slot, [this](WorkerChannel&) { CompleteLikeTheFramework(m_shared); });
        std::this_thread::yield();
      }
    });
  }
  // The channel's thread ends with it.
  ~WorkerChannel() {
    m_stop = true;
    m_thread.Join(INFINITE);
  }
  void Tick(DWORD) { ++m_shared.ticks; }
  void DecodeTagValue(CScanTag*) { ++m_shared.decodes; }

 private:
  WorkerShared& m_shared;
  std::atomic<bool> m_stop{false};
  nx::sync::OwnedThread m_thread;
};

TEST(ChannelTableTest, AChannelsOwnThreadCompletesBesideTheTicksAndEndsWhenTheSlotIsDeleted) {
  WorkerTable table;
  WorkerShared shared;
  shared.table = &table;
  shared.slot = 0;
  ASSERT_EQ(table.Create(reinterpret_cast<CChannelContext*>(&shared), nullptr), 0);
  for (int i = 0; i < 200 || shared.completions < 20; ++i) {
    table.Tick(0, 10);
    // A tick that completes takes the same locks in the same order.
    table.With(0, [&](WorkerChannel&) { CompleteLikeTheFramework(shared); });
  }
  // Deleting the slot destroys the channel, which waits for its thread: the thread may be
  // waiting for the slot lock just then, so the table lets it go first.
  auto deleted = std::async(std::launch::async, [&] { table.Delete(0); });
  ASSERT_EQ(deleted.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(shared.decodes.load(), shared.completions.load());
  EXPECT_GE(shared.ticks.load(), 200);
}

#ifndef NDEBUG
TEST(ChannelTableDeathTest, ACompletionOutsideTheSlotsOperationIsAnInversion) {
  EXPECT_DEATH(
      {
        WorkerTable table;
        WorkerShared shared;
        shared.table = &table;
        CompleteLikeTheFramework(shared);
      },
      "taking a driver channel table lock \\(level 110\\) while holding a scan tag table lock");
}
#endif

}  // namespace
