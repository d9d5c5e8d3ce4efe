/*
 * Checks the mailbox table, which gives each master address and unit an entry with a register
 * image of its own. A key is added first and yields an index. The register calls find the entry by
 * address and unit, while the image calls take that index. Both paths are run against the same
 * image, so a value stored through one is read back through the other in wire byte order.
 */
#include "drivers/modbus/drv_modbus_tcp/slave/mailbox_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>

#include "drivers/protocols/modbus/pdu.h"

namespace nx::modbus_slave {
namespace {

TEST(MailboxTable, KeysAreDottedAddressAndUnit) {
  MailboxTable table;
  EXPECT_EQ(table.Add(u"10.0.0.1.5"), 0);
  EXPECT_EQ(table.Add(u"10.0.0.2.5"), 1);
  EXPECT_EQ(table.Add(u"10.0.0.1.5"), 0);
  // Refused are a missing unit, a unit above 255, an empty part, a trailing dot, a host name and a
  // number padded with many zeros, even though its value would be 10.
  for (const char16_t* bad :
       {u"", u"10.0.0.1", u"10.0.0.1.256", u"10..0.1.5", u"10.0.0.1.5.", u"host.5", u"0000000000010.0.0.1.5"}) {
    EXPECT_EQ(table.Add(bad), -1) << std::string(bad, bad + std::char_traits<char16_t>::length(bad));
  }
}

TEST(MailboxTable, ImagesGrowInStepsAboveTheRangeUsed) {
  MailboxTable table;
  const int entry = table.Add(u"10.0.0.1.5");
  std::array<std::uint16_t, 2> registers{0x1122, 0x3344};
  EXPECT_EQ(table.Write(0x0A000001, 5, 126, registers), 0);
  EXPECT_EQ(table.ImageSize(entry), 256u) << "128 registers and one more are needed";
  EXPECT_EQ(table.Write(0x0A000001, 5, 65534, registers), 0);
  EXPECT_EQ(table.ImageSize(entry), kMaxImageRegisters);
  EXPECT_EQ(table.Write(0x0A000001, 6, 0, registers), kNotAMailboxDevice);
  std::array<std::uint8_t, 4> wire{};
  // The values written before the second growth must survive it.
  EXPECT_TRUE(table.ReadImage(entry, 126, wire));
  EXPECT_EQ(wire, (std::array<std::uint8_t, 4>{0x11, 0x22, 0x33, 0x44}));
  EXPECT_FALSE(table.ReadImage(entry, 65535, wire)) << "beyond the largest image";
  EXPECT_FALSE(table.ReadImage(7, 0, wire));
}

TEST(MailboxTable, TagWritesGrowTheImage) {
  MailboxTable table;
  const int entry = table.Add(u"10.0.0.1.5");
  std::array<std::uint8_t, 4> wire{};
  EXPECT_FALSE(table.ReadImage(entry, 0, wire)) << "no image before the first write";
  const std::array<std::uint8_t, 4> value{0xAB, 0xCD, 0x01, 0x02};
  // Two registers are handed over as four bytes, high byte first. The callback's result counts
  // too: one that returns false makes UpdateImage fail.
  const auto store = [&](std::span<std::uint8_t> image) {
    EXPECT_EQ(image.size(), value.size());
    std::copy(value.begin(), value.end(), image.begin());
    return true;
  };
  EXPECT_TRUE(table.UpdateImage(entry, 10, 2, store));
  std::array<std::uint16_t, 2> registers{};
  EXPECT_EQ(table.Read(0x0A000001, 5, 10, registers), 0);
  EXPECT_EQ(registers, (std::array<std::uint16_t, 2>{0xABCD, 0x0102}));
  EXPECT_FALSE(table.UpdateImage(entry, 65535, 2, store)) << "would end beyond the largest image";
  EXPECT_FALSE(table.UpdateImage(entry, 0, 1, [](std::span<std::uint8_t>) { return false; }));
  EXPECT_FALSE(table.UpdateImage(7, 0, 1, store)) << "no such entry";
}

}  // namespace
}  // namespace nx::modbus_slave
