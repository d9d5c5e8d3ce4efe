// Device settings: the record, loads and changes while the device is in use, the legacy
// blocks, and the summary.
#include "drivers/modbus/drv_memobus_plus/settings.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "platform/files/memory_file.h"

namespace nx::memobus_plus {
namespace {

using nx::kit::test::ModelDevice;
using nx::tables::records::Write;

std::vector<BYTE> Record(DWORD coils, DWORD registers, BYTE zeroBased, BYTE firstWordLow) {
  CMemFile file;
  Write<WORD>(&file, 0);
  Write<WORD>(&file, 0);
  Write<DWORD>(&file, coils);
  Write<DWORD>(&file, registers);
  Write<BYTE>(&file, zeroBased);
  Write<BYTE>(&file, firstWordLow);
  return file.Detach();
}

void Load(CMemobusDeviceSettings& prop, const std::vector<BYTE>& bytes) {
  CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  prop.Load(&file);
}

std::vector<BYTE> Saved(CMemobusDeviceSettings& prop) {
  CMemFile file;
  prop.Save(&file);
  return file.Detach();
}

class SettingsTest : public ::testing::Test {
 protected:
  ModelDevice device{u"Memobus"};
};

TEST_F(SettingsTest, TheRecordHoldsBlockSizesThenZeroBasedAddressingThenFirstWordLow) {
  CMemobusDeviceSettings prop(&device, nullptr);
  EXPECT_EQ(Saved(prop), Record(512, 120, 1, 1));
  Load(prop, Record(64, 10, 0, 1));
  const DeviceSettings s = prop.Get();
  EXPECT_EQ(s.coilBlock, 64u);
  EXPECT_EQ(s.registerBlock, 10u);
  EXPECT_FALSE(s.zeroBased);
  EXPECT_TRUE(s.firstWordLow);
  EXPECT_EQ(Saved(prop), Record(64, 10, 0, 1));
  CMemobusDeviceSettings copy(&device, &prop);
  EXPECT_EQ(Saved(copy), Record(64, 10, 0, 1));
}

TEST_F(SettingsTest, ADeviceInUseKeepsItsSettingsAgainstLoadsAndSetters) {
  CMemobusDeviceSettings prop(&device, nullptr);
  device.AddRef();
  Load(prop, Record(64, 10, 0, 0));
  EXPECT_EQ(Saved(prop), Record(512, 120, 1, 1));
  EXPECT_FALSE(prop.SetCoilBlockSize(64));
  EXPECT_FALSE(prop.SetZeroBasedAddressing(false));
  EXPECT_EQ(prop.GetCoilBlockSize(), 512u);
  EXPECT_TRUE(prop.GetZeroBasedAddressing());
  device.Release();
  EXPECT_TRUE(prop.SetCoilBlockSize(100));
  EXPECT_EQ(prop.GetCoilBlockSize(), 96u);
  EXPECT_TRUE(prop.SetRegisterBlockSize(0));
  EXPECT_EQ(prop.GetRegisterBlockSize(), 1u);
  EXPECT_TRUE(prop.SetFirstWordLow(false));
  EXPECT_FALSE(prop.GetFirstWordLow());
}

TEST_F(SettingsTest, LegacyBlocksGiveBlockSizesAndFlags) {
  struct Case {
    std::uint16_t coils;      // byte 6
    std::uint16_t registers;  // byte 8
    BYTE flags;               // byte 12
    DWORD coilBlock;
    DWORD registerBlock;
    bool zeroBased;
    bool firstWordLow;
  };
  const Case cases[] = {
      {1000, 0, 0, 800, 1, true, true},
      {3, 121, 3, 8, 120, false, false},
      {100, 60, 2, 96, 60, true, false},
  };
  for (const Case& c : cases) {
    std::array<BYTE, CCustomProp::kSettingsRecordSize> block{};
    block[6] = static_cast<BYTE>(c.coils);
    block[7] = static_cast<BYTE>(c.coils >> 8);
    block[8] = static_cast<BYTE>(c.registers);
    block[9] = static_cast<BYTE>(c.registers >> 8);
    block[12] = c.flags;
    CMemobusDeviceSettings prop(&device, nullptr);
    prop.ApplySettingsRecord(nx::bytes::ByteReader(block.data(), block.size()));
    const DeviceSettings s = prop.Get();
    EXPECT_EQ(s.coilBlock, c.coilBlock);
    EXPECT_EQ(s.registerBlock, c.registerBlock);
    EXPECT_EQ(s.zeroBased, c.zeroBased);
    EXPECT_EQ(s.firstWordLow, c.firstWordLow);
  }
}

TEST_F(SettingsTest, TheSummaryShowsTheAddressingTheWordOrderAndTheBlockSizes) {
  CMemobusDeviceSettings prop(&device, nullptr);
  Load(prop, Record(64, 10, 0, 1));
  CString text;
  prop.GetSettingsText(text);
  EXPECT_EQ(
      std::u16string(static_cast<const WCHAR*>(text)),
      u"\r\nUse one base addressing.\r\nFirst word low in 32 bit data types\r\n\r\nCoil block size: 64\r\nRegister "
      u"block size: 10\r\n");
}

}  // namespace
}  // namespace nx::memobus_plus
