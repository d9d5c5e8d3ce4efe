// The unsolicited devices' table: records found without case and appended with their routing,
// writes stored by the sender's routing into its image (which grows in steps of 128
// registers), and what is never stored: short writes, unknown senders, routing values above
// 255, registers past 65535.
#include "drivers/modbus/common/mbplus/unsolicited_table.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace nx::mbplus {
namespace {

// Registers high byte first.
std::vector<std::uint8_t> Registers(std::initializer_list<std::uint16_t> values) {
  // Each value becomes two bytes in the order StoreUnsolicited reads them: 0x1234 gives 0x12, then
  // 0x34.
  std::vector<std::uint8_t> bytes;
  for (const std::uint16_t value : values) {
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
  }
  return bytes;
}

TEST(UnsolicitedTableTest, ParsesRoutingOfSAndUIds) {
  struct Case {
    std::u16string_view id;
    std::optional<std::array<std::uint8_t, 5>> routing;
  };
  // An ID may stop after any of its numbers, so s.7 leaves four zeros. 256 is over the range of a
  // routing value, and a sixth number leaves text behind the fifth, which RoutingOf refuses. A DM
  // path is a routing to RoutingOf but not to ParseUnsolicitedId.
  const Case cases[] = {
      {u"U.1.2.3.4.5", std::array<std::uint8_t, 5>{1, 2, 3, 4, 5}},
      {u"s.7", std::array<std::uint8_t, 5>{7, 0, 0, 0, 0}},
      {u"U.1.2.3.4.256", std::nullopt},
      {u"U.", std::nullopt},
      {u"DM.1.0.0.0.0", std::nullopt},
      {u"U.1.2.3.4.5.6", std::nullopt},
      {u"U.5.0.0.0.-7", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseUnsolicitedId(c.id), c.routing) << std::string(c.id.begin(), c.id.end());
}

TEST(UnsolicitedTableTest, FindsRecordsWithoutCaseAndAppendsNewOnes) {
  CMbpUnsolicitedTable table;
  // The constructor's own record 0 is counted, so added devices get indexes from 1.
  EXPECT_EQ(table.Count(), 1u);
  EXPECT_EQ(table.FindOrAdd(u"DS.1.0.0.0.0"), -1) << "the data slave path's record never matches";
  EXPECT_EQ(table.FindOrAdd(u"U.1.2.3.4.5"), 1);
  EXPECT_EQ(table.FindOrAdd(u"u.1.2.3.4.5"), 1);
  EXPECT_EQ(table.FindOrAdd(u"U.9.0.0.0.0"), 2);
  EXPECT_EQ(table.MasterPath(1), u"DM.1.2.3.4.5");
  // Forty different IDs, U.10.0.0 to U.10.9.3, on top of record 0 and two devices make 43 records.
  // The first device must still be found at index 1 afterwards.
  for (int i = 0; i < 40; ++i)
    table.FindOrAdd(u"U.10." + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"." +
                    std::u16string(1, static_cast<char16_t>(u'0' + i / 10)));
  EXPECT_EQ(table.Count(), 43u);
  EXPECT_EQ(table.FindOrAdd(u"U.1.2.3.4.5"), 1);
}

TEST(UnsolicitedTableTest, StoresAWriteInTheSendersImage) {
  CMbpUnsolicitedTable table;
  const int device = table.FindOrAdd(u"U.1.2.3.4.5");
  // Differs from the first device in its last routing value alone, so all five registers must be
  // compared to tell the two apart.
  const int other = table.FindOrAdd(u"U.1.2.3.4.6");
  struct Case {
    std::uint32_t start;
    std::vector<std::uint8_t> data;
    bool stored;
  };
  const Case cases[] = {
      {10, Registers({1, 2, 3, 4, 5, 0x1111, 0x2222, 0x3333}), true},
      {10, Registers({1, 2, 3, 4, 5}), false},                    // fewer than six
      {10, Registers({1, 2, 3, 4, 7, 0x9999}), false},            // no such sender
      {10, Registers({0x0101, 2, 3, 4, 5, 0x9999}), false},       // 257 is no node, not node 1
      {200, Registers({1, 2, 3, 4, 5, 0x4444}), true},            // the image grows
      {65535, Registers({1, 2, 3, 4, 5, 0x5555, 0x6666}), true},  // ends at 65535
  };
  for (const Case& c : cases) {
    // The count follows from the bytes, two to a register, so the count and the data agree in each
    // case here.
    EXPECT_EQ(table.StoreUnsolicited(c.start, static_cast<std::uint32_t>(c.data.size() / 2), c.data), c.stored)
        << c.start;
  }
  // Register 9 lies just before the write and reads 0. The write's sixth register landed at 10,
  // which shows that the five routing registers are not stored.
  std::vector<std::uint16_t> read(4);
  ASSERT_TRUE(table.ReadImage(device, 9, read));
  EXPECT_EQ(read, (std::vector<std::uint16_t>{0, 0x1111, 0x2222, 0x3333}));
  std::vector<std::uint16_t> one(1);
  ASSERT_TRUE(table.ReadImage(device, 200, one));
  EXPECT_EQ(one[0], 0x4444);
  // Of the last case's two values only 0x5555 fits; 0x6666 would have been register 65536 and is
  // dropped.
  ASSERT_TRUE(table.ReadImage(device, 65535, one));
  EXPECT_EQ(one[0], 0x5555);
  // No write named this device, so its image is created by the read itself, filled with zeros.
  ASSERT_TRUE(table.ReadImage(other, 10, one));
  EXPECT_EQ(one[0], 0);
  // Index 0 is refused although record 0 exists, and 9 is past the three records of this table.
  EXPECT_FALSE(table.ReadImage(0, 0, one));
  EXPECT_FALSE(table.ReadImage(9, 0, one));
  EXPECT_FALSE(table.ReadImage(device, 65535, read)) << "past register 65535";
}

// Appends that move the records while another thread stores and reads.
TEST(UnsolicitedTableTest, AppendsNeverOverlapStoresAndReads) {
  CMbpUnsolicitedTable table;
  const int device = table.FindOrAdd(u"U.1.2.3.4.5");
  // The thread may keep using the index taken before it starts, since records are only appended
  // and never change places.
  std::thread writer([&] {
    const std::vector<std::uint8_t> data = Registers({1, 2, 3, 4, 5, 7});
    std::vector<std::uint16_t> read(1);
    // Starts run up to 1999 * 16 = 31984, so the image keeps growing while the other thread
    // appends.
    for (std::uint32_t i = 0; i < 2000; ++i) {
      table.StoreUnsolicited(i * 16, 6, data);
      table.ReadImage(device, i * 16, read);
    }
  });
  // 300 different IDs, S.0.0.0 to S.9.9.2, none of which has the writer's routing 1.2.3.4.5.
  for (int i = 0; i < 300; ++i)
    table.FindOrAdd(u"S." + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"." +
                    std::u16string(1, static_cast<char16_t>(u'0' + (i / 10) % 10)) + u"." +
                    std::u16string(1, static_cast<char16_t>(u'0' + i / 100)));
  writer.join();
  std::vector<std::uint16_t> read(1);
  // The last register written must have survived the moves of the records.
  ASSERT_TRUE(table.ReadImage(device, 1999 * 16, read));
  EXPECT_EQ(read[0], 7);
}

}  // namespace
}  // namespace nx::mbplus
