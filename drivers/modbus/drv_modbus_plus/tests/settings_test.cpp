// Device and channel settings: records of every version, the Hilscher card's limits, loads
// and changes while the device is in use, the legacy blocks, no XML form, and the summary.
#include "drivers/modbus/drv_modbus_plus/settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "drivers/modbus/common/mbplus/channel_settings.h"
#include "platform/files/memory_file.h"

namespace nx::modbus_plus {
namespace {

using nx::kit::test::ModelDevice;
using nx::tables::records::Write;

// A device record of `version` holding the given block sizes and, from version 1 on, the
// import file and options; the later flags of the version as a new device has them.
std::vector<BYTE> Record(WORD version, std::array<DWORD, 4> blocks, BYTE zeroBased = 0, BYTE firstWordLow = 0) {
  CMemFile file;
  // The head is a zero word and then the version, so the version's low byte is at offset 2, where
  // the save test looks for it.
  Write<WORD>(&file, 0);
  Write<WORD>(&file, version);
  for (const DWORD size : blocks) Write<DWORD>(&file, size);
  Write<BYTE>(&file, zeroBased);
  Write<BYTE>(&file, firstWordLow);
  if (version >= 1) {
    WriteFileString(&file, CString(u"vars.txt"));
    // Options of 0 differ from the default, which has kDisplayDescriptions set, so a test can tell
    // a loaded value from a default.
    Write<DWORD>(&file, 0);
  }
  const std::vector<std::vector<BYTE>> later = {{1, 0, 1}, {1, 1, 0}, {1}};  // versions 2, 3, 4
  // Versions add up: a version 4 record holds the flags of 2, 3 and 4, seven bytes in all, while
  // versions 0 and 1 add none and skip the loop.
  for (WORD v = 2; v <= version; ++v) {
    for (const BYTE flag : later[v - 2]) Write<BYTE>(&file, flag);
  }
  return file.Detach();
}

// Loads the record into a fresh settings object and returns a copy of the values. Whatever version
// the record had, the object must report the current one afterwards.
DeviceSettings Loaded(const std::vector<BYTE>& bytes, CDevice& device) {
  CMbpDeviceSettings prop(&device, nullptr);
  // CMemFile takes a pointer to writable bytes, hence the cast. The file works on the caller's
  // buffer, which must outlive it.
  CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  prop.Load(&file);
  EXPECT_EQ(prop.GetVersion(), CMbpDeviceSettings::kVersion);
  return prop.Get();
}

std::vector<BYTE> Saved(CMbpDeviceSettings& prop) {
  CMemFile file;
  prop.Save(&file);
  return file.Detach();
}

class SettingsTest : public ::testing::Test {
 protected:
  // The Hilscher state is set through a free function and is not part of a settings object, so it
  // would carry over into the next test and change its limits and defaults.
  void TearDown() override { SetHilscherBound(false); }
  ModelDevice device{u"Modbus"};
};

TEST_F(SettingsTest, AVersionOneRecordTakesTheLaterDefaultsAndSavesAsVersionFour) {
  const DeviceSettings s = Loaded(Record(1, {64, 32, 100, 50}), device);
  EXPECT_EQ(s.outputCoilBlock, 64u);
  EXPECT_EQ(s.inputCoilBlock, 32u);
  EXPECT_EQ(s.holdingBlock, 100u);
  EXPECT_EQ(s.internalBlock, 50u);
  EXPECT_FALSE(s.zeroBased);
  EXPECT_EQ(s.importFile, u"vars.txt");
  // This 0 comes from the record. The flags checked below are not in a version 1 record, so they
  // show the defaults.
  EXPECT_EQ(s.importOptions, 0u);
  EXPECT_TRUE(s.zeroBasedBits);
  EXPECT_FALSE(s.modiconBits);
  EXPECT_TRUE(s.modbusByteOrder);
  EXPECT_TRUE(s.firstDwordLow);
  EXPECT_TRUE(s.function06);
  EXPECT_FALSE(s.maskWrites);
  EXPECT_TRUE(s.function05);

  // Loaded returns only the values, so the record is loaded again into an object that can be
  // saved.
  CMbpDeviceSettings prop(&device, nullptr);
  const std::vector<BYTE> bytes = Record(1, {64, 32, 100, 50});
  CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  prop.Load(&file);
  const std::vector<BYTE> saved = Saved(prop);
  ASSERT_GE(saved.size(), 4u);
  // The version is stored low byte first at offset 2. The size below comes to 4 + 16 + 2 + 20 + 4
  // + 7 = 53 bytes.
  EXPECT_EQ(saved[2], 4);
  // Head, four sizes, two flags, "vars.txt" (count and 8 units), options, seven flags.
  EXPECT_EQ(saved.size(), 4u + 16 + 2 + (4 + 2 * 8) + 4 + 7);
  EXPECT_EQ(Loaded(saved, device).importFile, u"vars.txt");
}

// A version 0 record ends after its two flags, so file name and options keep their defaults, while
// both flags are read from the record.
TEST_F(SettingsTest, AVersionZeroRecordTakesTheImportDefaults) {
  const DeviceSettings s = Loaded(Record(0, {512, 512, 120, 120}, 1, 1), device);
  EXPECT_TRUE(s.zeroBased);
  EXPECT_TRUE(s.firstWordLow);
  EXPECT_EQ(s.importFile, u"*.txt");
  EXPECT_EQ(s.importOptions, DeviceSettings::kDisplayDescriptions);
}

TEST_F(SettingsTest, LoadsClampTheBlockSizesToThePagesRanges) {
  struct Case {
    bool hilscher;
    std::array<DWORD, 4> stored;  // output, input, holding, internal
    std::array<DWORD, 4> loaded;
  };
  // Coil blocks are limited to 8 to 2000 and rounded down to a multiple of 8, so 13 gives 8 and
  // 100 gives 96. Register blocks are limited to 1 to 125. With the Hilscher card the upper limits
  // are 248 coils and 95 registers.
  const Case cases[] = {
      {false, {70000, 13, 70000, 0}, {2000, 8, 125, 1}},
      {false, {512, 100, 120, 125}, {512, 96, 120, 125}},
      {true, {512, 512, 120, 120}, {248, 248, 95, 95}},
      {true, {70000, 16, 70000, 7}, {248, 16, 95, 7}},
  };
  for (const Case& c : cases) {
    SetHilscherBound(c.hilscher);
    // Zero-based addressing is stored as 1 in each case, so a false result under Hilscher shows
    // that the load turned it off.
    const DeviceSettings s = Loaded(Record(4, c.stored, 1), device);
    EXPECT_EQ((std::array<DWORD, 4>{s.outputCoilBlock, s.inputCoilBlock, s.holdingBlock, s.internalBlock}), c.loaded);
    // The Hilscher card uses neither zero-based addressing nor bit mask writes.
    EXPECT_EQ(s.zeroBased, !c.hilscher);
    EXPECT_FALSE(s.maskWrites);
  }
}

// The defaults are taken when the object is constructed, so the Hilscher state has to be set
// before the second object is made.
TEST_F(SettingsTest, DefaultsFollowTheLibraryKind) {
  CMbpDeviceSettings card(&device, nullptr);
  EXPECT_EQ(card.GetOutputBlockSize(), 512u);
  EXPECT_EQ(card.GetHoldingBlockSize(), 120u);
  SetHilscherBound(true);
  CMbpDeviceSettings hilscher(&device, nullptr);
  EXPECT_EQ(hilscher.GetInputBlockSize(), 248u);
  EXPECT_EQ(hilscher.GetInternalBlockSize(), 95u);
  EXPECT_FALSE(hilscher.GetZeroBasedAddressing());
}

TEST_F(SettingsTest, ADeviceInUseChangesOnlyItsImportFileAndDescriptionFlag) {
  CMbpDeviceSettings prop(&device, nullptr);
  // The reference puts the device in use. It is taken before the load, because the load itself
  // must then leave most settings alone.
  device.AddRef();
  // The record differs from the defaults in its block sizes and both flags, so each value that
  // stays is visible below.
  const std::vector<BYTE> bytes = Record(4, {64, 64, 10, 10}, 0, 0);
  CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  prop.Load(&file);
  const DeviceSettings s = prop.Get();
  EXPECT_EQ(s.outputCoilBlock, 512u);
  EXPECT_EQ(s.holdingBlock, 120u);
  EXPECT_TRUE(s.zeroBased);
  EXPECT_TRUE(s.firstWordLow);
  EXPECT_EQ(s.importFile, u"vars.txt");
  // The record's options of 0 are taken even while the device is in use, clearing the flag that is
  // on by default.
  EXPECT_FALSE(prop.GetIncludeDescriptions());

  // A refused change returns false and leaves the old value in place.
  EXPECT_FALSE(prop.SetHoldingBlockSize(50));
  EXPECT_EQ(prop.GetHoldingBlockSize(), 120u);
  prop.SetImportFile(CString(u"other.txt"));
  prop.SetIncludeDescriptions(true);
  EXPECT_EQ(prop.GetImportFile(), u"other.txt");
  EXPECT_TRUE(prop.GetIncludeDescriptions());
  // Giving the reference back ends the use, and the same call that was refused above now succeeds.
  device.Release();
  EXPECT_TRUE(prop.SetHoldingBlockSize(50));
  EXPECT_EQ(prop.GetHoldingBlockSize(), 50u);
}

TEST_F(SettingsTest, LegacyBlocksGiveBlockSizesAndFlags) {
  struct Case {
    std::array<std::uint16_t, 4> values;  // at bytes 4 (input), 6 (output), 8 (holding), 10 (internal)
    BYTE flags;                           // byte 12
    std::array<DWORD, 4> blocks;          // output, input, holding, internal
    bool zeroBased;
    bool firstWordLow;
  };
  // The block stores input before output, while the expected sizes list output first: input 100
  // becomes 96 and output 3 becomes 8. The flag bits work in reverse: bit 0 set turns zero-based
  // addressing off, bit 1 set turns first word low off, so flags 0 gives both true.
  const Case cases[] = {
      {{100, 3, 0, 200}, 3, {8, 96, 1, 125}, false, false},
      {{2001, 64, 125, 1}, 0, {64, 2000, 125, 1}, true, true},
      {{16, 16, 10, 10}, 1, {16, 16, 10, 10}, false, true},
  };
  for (const Case& c : cases) {
    std::array<BYTE, CCustomProp::kSettingsRecordSize> block{};
    for (std::size_t i = 0; i < 4; ++i) {
      // Values are stored low byte first: 2001 is 0x07D1, so for i = 0 byte 4 gets 0xD1 and byte 5
      // gets 0x07.
      block[4 + 2 * i] = static_cast<BYTE>(c.values[i]);
      block[5 + 2 * i] = static_cast<BYTE>(c.values[i] >> 8);
    }
    block[12] = c.flags;
    CMbpDeviceSettings prop(&device, nullptr);
    prop.ApplySettingsRecord(nx::bytes::ByteReader(block.data(), block.size()));
    const DeviceSettings s = prop.Get();
    EXPECT_EQ((std::array<DWORD, 4>{s.outputCoilBlock, s.inputCoilBlock, s.holdingBlock, s.internalBlock}), c.blocks);
    EXPECT_EQ(s.zeroBased, c.zeroBased);
    EXPECT_EQ(s.firstWordLow, c.firstWordLow);
  }
}

TEST_F(SettingsTest, TheSummaryListsEverySettingInItsOrder) {
  CMbpDeviceSettings prop(&device, nullptr);
  CString text;
  prop.GetSettingsText(text);
  const std::u16string summary(text, static_cast<std::size_t>(text.GetLength()));
  const std::u16string_view expected[] = {u"Data Access Options",
                                          u"Using zero based addressing",
                                          u"Bit Addressing: zero based",
                                          u"Do not use holding register mask",
                                          u"Use Modbus function 06",
                                          u"Use Modbus function 05",
                                          u"Data Encoding Options",
                                          u"Using Modbus default byte order",
                                          u"First word low",
                                          u"First Dword low",
                                          u"Do not use Modicon bit ordering",
                                          u"Output coil block size: 512",
                                          u"Holding register block size: 120",
                                          u"Tag information file name: *.txt",
                                          u"Display imported tag descriptions"};
  // Each search starts where the last match ended, so a line that is present but out of order is
  // not found. Other text between the lines is allowed.
  std::size_t at = 0;
  for (const std::u16string_view line : expected) {
    const std::size_t found = summary.find(line, at);
    // The test has to stop here on a miss, since adding a length to npos would wrap to a
    // meaningless start for the next search.
    ASSERT_NE(found, std::u16string::npos) << std::string(line.begin(), line.end());
    at = found + line.size();
  }
}

TEST_F(SettingsTest, ChannelSettingsKeepTheAdapterNumber) {
  nx::mbplus::CMbpChannelSettings channel(nullptr, nullptr);
  EXPECT_EQ(channel.GetAdapterNumber(), 0);
  channel.SetAdapterNumber(3);
  EXPECT_TRUE(channel.IsModified());
  CMemFile file;
  channel.Save(&file);
  std::vector<BYTE> bytes = file.Detach();
  // Four zero bytes come first, then the adapter number as four bytes, low byte first.
  EXPECT_EQ(bytes, (std::vector<BYTE>{0, 0, 0, 0, 3, 0, 0, 0}));
  CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
  nx::mbplus::CMbpChannelSettings loaded(nullptr, nullptr);
  loaded.Load(&in);
  EXPECT_EQ(loaded.GetAdapterNumber(), 3);
  std::array<BYTE, CCustomProp::kSettingsRecordSize> legacy{};
  // Byte 52 of the legacy block holds the adapter number. The object already has 3 from the load,
  // so reading 2 afterwards shows that the block replaced it.
  legacy[52] = 2;
  loaded.ApplySettingsRecord(nx::bytes::ByteReader(legacy.data(), legacy.size()));
  EXPECT_EQ(loaded.GetAdapterNumber(), 2);
  CString text;
  loaded.GetSettingsText(text);
  EXPECT_EQ(std::u16string(text), u"Adapter Number: 2");
}

}  // namespace
}  // namespace nx::modbus_plus
