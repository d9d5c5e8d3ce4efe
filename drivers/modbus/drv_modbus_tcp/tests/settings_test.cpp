/*
 * Checks the plain settings structures by themselves, without files, XML or a device object.
 * Values are put in directly or through a binary settings record, then brought into range by
 * clamping or overruled by the rules of a model, and the tests pin the result. The limits matter
 * to the other settings tests, which choose values that survive them. The tables sit on the edges
 * of the ranges, so a moved limit shows up as a single failing row.
 */
#include "drivers/modbus/drv_modbus_tcp/settings.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::modbus_tcp {
namespace {

// Two rules meet here: with sharing the count is always 1, otherwise it is capped at 10. There is
// no lower limit, so a loaded 0 stays 0.
TEST(ModbusTcpChannelSettings, SocketCountIsClampedAndForcedToOneWhenShared) {
  struct Case {
    bool multiple;
    std::int32_t loaded;
    std::int32_t want;
  };
  const Case cases[] = {{true, 25, 10}, {true, 10, 10}, {true, 3, 3}, {false, 25, 1}, {false, 3, 1}, {true, 0, 0}};
  for (const Case& c : cases) {
    ChannelSettings settings{.useMultipleSockets = c.multiple, .maxSocketsPerDevice = c.loaded};
    settings.Normalise();
    EXPECT_EQ(settings.maxSocketsPerDevice, c.want) << c.multiple << " " << c.loaded;
  }
}

// Coil blocks are rounded down to a multiple of 8 and kept between 8 and 2000; register blocks are
// kept between 1 and 120 without rounding.
TEST(ModbusTcpDeviceSettings, BlockSizesAreClamped) {
  struct Case {
    std::uint32_t in;
    std::uint32_t coil;
    std::uint32_t reg;
  };
  // For example, 33 gives 32 coils but 33 registers, 7 is raised to 8 coils, and 2007 gives 2000
  // coils and 120 registers. The largest 32-bit value ends at the upper limits, so the rounding
  // mustn't overflow.
  const Case cases[] = {{0, 8, 1},       {7, 8, 7},         {33, 32, 33},           {120, 120, 120},
                        {121, 120, 120}, {2007, 2000, 120}, {0xFFFFFFFF, 2000, 120}};
  for (const Case& c : cases) {
    DeviceSettings s;
    s.outputCoilBlock = s.inputCoilBlock = s.internalBlock = s.holdingBlock = c.in;
    s.ClampBlockSizes();
    EXPECT_EQ(s.outputCoilBlock, c.coil) << c.in;
    EXPECT_EQ(s.inputCoilBlock, c.coil) << c.in;
    EXPECT_EQ(s.internalBlock, c.reg) << c.in;
    EXPECT_EQ(s.holdingBlock, c.reg) << c.in;
  }
}

TEST(ModbusTcpDeviceSettings, ModelsForceTheirRules) {
  // Each setting starts opposite to what the model demands, so the rules have to overwrite it and
  // can't pass by leaving it alone.
  DeviceSettings roxar;
  roxar.modbusByteOrder = false;
  roxar.tcp = false;
  roxar.privileges = ClientPrivileges::DeviceWrites;
  roxar.ApplyModelRules(Model::RoxarRfm);
  EXPECT_FALSE(roxar.firstWordLow);
  EXPECT_TRUE(roxar.modbusByteOrder);
  EXPECT_TRUE(roxar.tcp);
  EXPECT_FALSE(roxar.zeroBased);
  EXPECT_EQ(roxar.privileges, ClientPrivileges::ReadOnly);

  DeviceSettings mailbox;
  mailbox.privileges = ClientPrivileges::MemoryMapWrites;
  // Privileges are reset to read only for Roxar, but the Mailbox model keeps the chosen ones.
  mailbox.ApplyModelRules(Model::Mailbox);
  EXPECT_EQ(mailbox.privileges, ClientPrivileges::MemoryMapWrites);
  EXPECT_TRUE(mailbox.zeroBased);

  // What each request reads of the settings follows the same rule.
  DeviceSettings udp;
  // `LinkFor` applies the model's rule without changing the stored settings: the same object gives
  // UDP for Modbus and TCP for Roxar, while the port passes through as set.
  udp.tcp = false;
  udp.port = 1502;
  EXPECT_FALSE(udp.LinkFor(Model::Modbus).tcp);
  EXPECT_TRUE(udp.LinkFor(Model::RoxarRfm).tcp);
  EXPECT_EQ(udp.LinkFor(Model::Mailbox).port, 1502u);
}

TEST(ModbusTcpDeviceSettings, LegacyRecordSetsBlocksAddressingAndPrivileges) {
  struct Case {
    std::uint16_t word;
    ClientPrivileges want;
  };
  // The lowest bit allows writes, and 0x10 then selects device writes over memory map writes. On
  // its own, 0x10 still means read only.
  const Case cases[] = {{0x0000, ClientPrivileges::ReadOnly},
                        {0x0010, ClientPrivileges::ReadOnly},
                        {0x0011, ClientPrivileges::DeviceWrites},
                        {0x0001, ClientPrivileges::MemoryMapWrites}};
  for (const Case& c : cases) {
    // The record is little-endian: four 32-bit sizes, two flag bytes and a 16-bit privileges word,
    // 20 bytes in all. The sizes pass through clamping: 13 gives 8 output coils, 0x07D0 gives 2000
    // input coils, 200 gives 120 holding registers and 0 gives 1 internal register.
    const std::vector<std::uint8_t> record{13,
                                           0,
                                           0,
                                           0,
                                           0xD0,
                                           0x07,
                                           0,
                                           0,
                                           200,
                                           0,
                                           0,
                                           0,
                                           0,
                                           0,
                                           0,
                                           0,
                                           0,
                                           1,
                                           static_cast<std::uint8_t>(c.word),
                                           static_cast<std::uint8_t>(c.word >> 8)};
    DeviceSettings s;
    s.ApplySettingsRecord(bytes::ByteReader(record));
    EXPECT_EQ(s.outputCoilBlock, 8u);
    EXPECT_EQ(s.inputCoilBlock, 2000u);
    EXPECT_EQ(s.holdingBlock, 120u);
    EXPECT_EQ(s.internalBlock, 1u);
    // The two flag bytes after the sizes, 0 and 1, turn zero-based addressing off and first word
    // low on.
    EXPECT_FALSE(s.zeroBased);
    EXPECT_TRUE(s.firstWordLow);
    EXPECT_FALSE(s.maskWrites);
    EXPECT_EQ(s.privileges, c.want) << c.word;
  }
  DeviceSettings untouched;
  // Ten bytes would be enough for the first two sizes, yet none is taken: a record that is too
  // short leaves all the checked settings at their defaults.
  untouched.ApplySettingsRecord(bytes::ByteReader(std::vector<std::uint8_t>(10, 0xFF)));
  EXPECT_EQ(untouched.outputCoilBlock, kDefaultBlock);
  EXPECT_TRUE(untouched.maskWrites);
}

// Names are matched without regard to case. An unknown name falls back to read only, so a
// misspelling can't grant write access.
TEST(ModbusTcpDeviceSettings, PrivilegeNames) {
  EXPECT_EQ(PrivilegesFromText(u"device writes"), ClientPrivileges::DeviceWrites);
  EXPECT_EQ(PrivilegesFromText(u"MEMORY MAP WRITES"), ClientPrivileges::MemoryMapWrites);
  EXPECT_EQ(PrivilegesFromText(u"anything"), ClientPrivileges::ReadOnly);
  EXPECT_EQ(PrivilegesText(ClientPrivileges::DeviceWrites), u"Device Writes");
}

}  // namespace
}  // namespace nx::modbus_tcp
