// The network layer's shared state: its options as stored, the channel table of 32 objects of
// the bound kind, each thread channel's thread ended with its object, and the global data
// enable event that the first global data tag sets and the release of the last resets.
#include "drivers/modbus/common/mbplus/layer.h"

#include <gtest/gtest.h>

#include "drivers/modbus/common/mbplus/tests/stand_in_folder.h"

namespace nx::mbplus::test {
namespace {

using enum Present;

TEST(LayerTest, OptionsTakeTheirRanges) {
  struct Case {
    DWORD stored;
    std::int32_t delay;
  };
  const Case cases[] = {
      {static_cast<DWORD>(-5), -1}, {static_cast<DWORD>(-1), -1}, {0, 0}, {20000, 20000}, {50000, 20000}, {100, 100}};
  for (const Case& c : cases) EXPECT_EQ(LayerOptions::FromStored(0, c.stored, 0).packetDelay, c.delay) << c.stored;
  EXPECT_TRUE(LayerOptions::FromStored(7, 0, 0).moore);
  EXPECT_TRUE(LayerOptions::FromStored(0, 0, 2).retryWrites);
  EXPECT_FALSE(LayerOptions::FromStored(0, 0, 0).retryWrites);
}

TEST(LayerTest, WithoutALibraryEveryChannelIsRefused) {
  StandInFolder folder({});
  CMbpLayer layer;
  EXPECT_EQ(layer.Unsolicited(), nullptr);
  EXPECT_FALSE(layer.Start(folder.Path(), {}));
  EXPECT_NE(layer.Unsolicited(), nullptr) << "the unsolicited table is made in any case";
  EXPECT_EQ(layer.CreateChannel(nullptr, nullptr), -1);
  EXPECT_FALSE(layer.GlobalDataEnabled());
}

TEST(LayerTest, AProfileBindsItsOwnLibrariesAndTriesNoCardWithoutOne) {
  struct Case {
    AdapterLibraries libraries;
    AdapterKind kind;
  };
  const Case cases[] = {
      {{}, AdapterKind::Hilscher},
      {{.hilscher = nullptr}, AdapterKind::Mailbox},
      {{.hilscher = nullptr, .mailbox = u"absent.edl"}, AdapterKind::Netlib},
      {{.hilscher = nullptr, .mailbox = nullptr, .netlib = nullptr}, AdapterKind::None},
  };
  for (const Case& c : cases) {
    StandInFolder folder({.hil = Whole, .mbx = Whole, .net = Whole, .boards = 0b0001});
    CMbpLayer layer(LayerProfile{.libraries = c.libraries});
    EXPECT_EQ(layer.Start(folder.Path(), {}), c.kind != AdapterKind::None);
    EXPECT_EQ(layer.Kind(), c.kind);
  }
}

TEST(LayerTest, EachChannelKeepsAsManyDeviceRecordsAsTheProfileSays) {
  StandInFolder folder({.net = Whole});
  for (const int records : {8192, 2048}) {
    CMbpLayer layer(LayerProfile{.deviceRecords = records});
    ASSERT_TRUE(layer.Start(folder.Path(), {}));
    const int slot = layer.CreateChannel(nullptr, nullptr);
    layer.WithChannel(slot, [&](CMbpChannel& channel) {
      // Driver numbers past the last record share it.
      EXPECT_EQ(&channel.DeviceRecord(records - 1) == &channel.DeviceRecord(4000), records < 4000) << records;
      EXPECT_NE(&channel.DeviceRecord(records - 2), &channel.DeviceRecord(records - 1));
    });
  }
}

TEST(LayerTest, ThirtyTwoChannelsOfTheBoundKindAndNoMore) {
  for (const Libraries libraries : {Libraries{.mbx = Whole}, Libraries{.net = Whole}}) {
    StandInFolder folder(libraries);
    CMbpLayer layer;
    ASSERT_TRUE(layer.Start(folder.Path(), {}));
    for (int slot = 0; slot < CMbpLayer::kSlots; ++slot) ASSERT_EQ(layer.CreateChannel(nullptr, nullptr), slot);
    EXPECT_EQ(layer.CreateChannel(nullptr, nullptr), -1);
    EXPECT_EQ(layer.ChannelObjects(), CMbpLayer::kSlots);
    layer.DeleteChannel(5);
    EXPECT_EQ(layer.ChannelObjects(), CMbpLayer::kSlots - 1);
    EXPECT_EQ(layer.CreateChannel(nullptr, nullptr), 5);
    layer.Stop();
    EXPECT_EQ(layer.ChannelObjects(), 0);
  }
}

TEST(LayerTest, AThreadChannelsThreadRunsUntilItsObjectGoes) {
  StandInFolder folder({.mbx = Whole});
  CMbpLayer layer;
  ASSERT_TRUE(layer.Start(folder.Path(), {}));
  const int slot = layer.CreateChannel(nullptr, nullptr);
  ASSERT_EQ(slot, 0);
  bool running = false;
  layer.WithChannel(slot,
                    [&](CMbpChannel& channel) { running = dynamic_cast<CMbpThreadChannel&>(channel).ThreadRunning(); });
  EXPECT_TRUE(running);
  layer.DeleteChannel(slot);
  EXPECT_EQ(layer.ChannelObjects(), 0);
}

TEST(LayerTest, TheFirstGlobalDataTagEnablesPollingAndTheLastReleasedDisablesIt) {
  StandInFolder folder({.mbx = Whole});
  CMbpLayer layer;
  ASSERT_TRUE(layer.Start(folder.Path(), {}));
  EXPECT_FALSE(layer.GlobalDataEnabled());
  layer.GlobalDataTagParsed();
  EXPECT_TRUE(layer.GlobalDataEnabled());
  layer.GlobalDataTagParsed();
  layer.GlobalDataTagReleased();
  EXPECT_TRUE(layer.GlobalDataEnabled());
  layer.GlobalDataTagReleased();
  EXPECT_FALSE(layer.GlobalDataEnabled());
  // A release without a tag leaves the count at 0.
  layer.GlobalDataTagReleased();
  EXPECT_EQ(layer.GlobalDataTags(), 0);
  layer.GlobalDataTagParsed();
  EXPECT_TRUE(layer.GlobalDataEnabled());
}

TEST(LayerTest, MailboxAdaptersHaveGlobalDataCachesWhileChannelObjectsExist) {
  for (const Libraries libraries : {Libraries{.mbx = Whole}, Libraries{.net = Whole}}) {
    const bool mailbox = libraries.mbx == Whole;
    StandInFolder folder(libraries);
    CMbpLayer layer;
    ASSERT_TRUE(layer.Start(folder.Path(), {}));
    EXPECT_EQ(layer.GetGlobalData(0), nullptr);
    const int first = layer.CreateChannel(nullptr, nullptr);
    const int second = layer.CreateChannel(nullptr, nullptr);
    for (int adapter = 0; adapter < CMbpLayer::kAdapters; ++adapter) {
      EXPECT_EQ(layer.GetGlobalData(adapter) != nullptr, mailbox) << adapter;
    }
    EXPECT_EQ(layer.GetGlobalData(4), nullptr);
    layer.DeleteChannel(first);
    EXPECT_EQ(layer.GetGlobalData(3) != nullptr, mailbox);
    layer.DeleteChannel(second);
    EXPECT_EQ(layer.GetGlobalData(3), nullptr);
  }
}

}  // namespace
}  // namespace nx::mbplus::test
