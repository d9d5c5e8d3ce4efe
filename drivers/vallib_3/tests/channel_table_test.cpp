// The driver channel table: slots handed out lowest first, operations forwarded to the
// slot's object under the table lock, bad and empty slots ignored.
#include "drivers/vallib_3/channel_table.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <vector>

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

}  // namespace
