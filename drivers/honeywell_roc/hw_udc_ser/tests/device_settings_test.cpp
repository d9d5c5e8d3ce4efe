#include "drivers/honeywell_roc/hw_udc_ser/device_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/bytes/byte_reader.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"

namespace nx::udc_ser {
namespace {

using tables::records::Write;

// A record: the custom-property header, then output, input, holding and internal sizes, zero
// based and first word low.
std::vector<BYTE> Record(std::int32_t output, std::int32_t input, std::int32_t holding, std::int32_t internal,
                         bool zeroBased, bool firstWordLow) {
  CMemFile file;
  Write<WORD>(&file, 0);
  Write<WORD>(&file, 0);
  Write<std::int32_t>(&file, output);
  Write<std::int32_t>(&file, input);
  Write<std::int32_t>(&file, holding);
  Write<std::int32_t>(&file, internal);
  Write<BYTE>(&file, zeroBased ? 1 : 0);
  Write<BYTE>(&file, firstWordLow ? 1 : 0);
  return file.Detach();
}

void Load(CUdcSerDeviceSettings& settings, std::vector<BYTE> bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  settings.Load(&file);
}

std::string Summary(CUdcSerDeviceSettings& settings) {
  CString text;
  settings.GetSettingsText(text);
  return text::Utf16ToUtf8(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
}

TEST(UdcSerDeviceSettings, TheRecordLoadsAndSavesByteForByte) {
  CUdcSerDeviceSettings settings(nullptr, nullptr);
  const std::vector<BYTE> record = Record(64, 16, 10, 5, false, false);
  ASSERT_EQ(record.size(), 4u + 18u);
  Load(settings, record);
  const UdcSerSettings s = settings.Get();
  EXPECT_EQ(s.outputBlock, 64u);
  EXPECT_EQ(s.inputBlock, 16u);
  EXPECT_EQ(s.holdingBlock, 10u);
  EXPECT_EQ(s.internalBlock, 5u);
  EXPECT_FALSE(s.zeroBased);
  EXPECT_FALSE(s.firstWordLow);
  CMemFile saved;
  settings.Save(&saved);
  EXPECT_EQ(saved.Detach(), record);

  CUdcSerDeviceSettings copy(nullptr, &settings);
  EXPECT_EQ(copy.Get().outputBlock, 64u);
  EXPECT_FALSE(copy.Get().zeroBased);
}

TEST(UdcSerDeviceSettings, XmlDefaultsForWhatIsMissing) {
  CUdcSerDeviceSettings settings(nullptr, nullptr);
  kit::test::LoadDeviceXml(settings, u"<Other>1</Other>");
  UdcSerSettings s = settings.Get();
  EXPECT_EQ(s.outputBlock, 32u);
  EXPECT_EQ(s.inputBlock, 32u);
  EXPECT_EQ(s.holdingBlock, 32u);
  EXPECT_EQ(s.internalBlock, 32u);
  EXPECT_TRUE(s.zeroBased);
  EXPECT_TRUE(s.firstWordLow);
  kit::test::LoadDeviceXml(settings,
                           u"<Settings><ZeroBased>false</ZeroBased></Settings>"
                           u"<BlockSizes><Output>16</Output><Holding>9</Holding></BlockSizes>");
  s = settings.Get();
  EXPECT_FALSE(s.zeroBased);
  EXPECT_TRUE(s.firstWordLow) << "no FirstWordLow";
  EXPECT_EQ(s.outputBlock, 16u);
  EXPECT_EQ(s.inputBlock, 32u) << "no Input";
  EXPECT_EQ(s.holdingBlock, 9u);
}

TEST(UdcSerDeviceSettings, SizesOutOfRangeAreTakenAsTheNearest) {
  struct Case {
    std::int32_t output, holding;
    DWORD storedOutput, storedHolding;
  };
  const Case cases[] = {{801, 0, 800, 1}, {13, 126, 8, 125}, {0, 30, 8, 30}, {30, 125, 24, 125}};
  for (const Case& c : cases) {
    CUdcSerDeviceSettings settings(nullptr, nullptr);
    Load(settings, Record(c.output, 32, c.holding, 32, true, true));
    EXPECT_EQ(settings.Get().outputBlock, c.storedOutput) << c.output;
    EXPECT_EQ(settings.Get().holdingBlock, c.storedHolding) << c.holding;
    UdcSerSettings asked = settings.Get();
    asked.inputBlock = static_cast<DWORD>(c.output);
    asked.internalBlock = static_cast<DWORD>(c.holding);
    settings.Set(asked);
    EXPECT_EQ(settings.Get().inputBlock, c.storedOutput) << c.output;
    EXPECT_EQ(settings.Get().internalBlock, c.storedHolding) << c.holding;
  }
}

TEST(UdcSerDeviceSettings, InUseNeitherALoadNorASetChangesAnything) {
  kit::test::ModelDevice device(u"Honeywell UDC 3000/3300");
  CUdcSerDeviceSettings settings(&device, nullptr);
  device.AddRef();
  std::vector<BYTE> bytes = Record(64, 64, 10, 10, false, false);
  bytes.push_back(0xAB);  // what follows the record stays to be read
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  settings.Load(&file);
  EXPECT_EQ(file.GetPosition(), bytes.size() - 1) << "the record is read through";
  UdcSerSettings s = settings.Get();
  EXPECT_EQ(s.outputBlock, 32u);
  EXPECT_TRUE(s.zeroBased);
  kit::test::LoadDeviceXml(settings, u"<Settings><ZeroBased>false</ZeroBased></Settings>");
  EXPECT_TRUE(settings.Get().zeroBased);
  s.holdingBlock = 5;
  EXPECT_FALSE(settings.Set(s));
  EXPECT_EQ(settings.Get().holdingBlock, 32u);
  device.Release();
  EXPECT_TRUE(settings.Set(s));
  EXPECT_EQ(settings.Get().holdingBlock, 5u);
}

TEST(UdcSerDeviceSettings, TheLegacySettingsBlockSetsAllSixClamped) {
  CUdcSerDeviceSettings settings(nullptr, nullptr);
  CMemFile block;
  for (const std::uint32_t value : {801u, 13u, 0u, 130u, 0u, 7u}) Write<std::uint32_t>(&block, value);
  const std::vector<BYTE> bytes = block.Detach();
  settings.ApplySettingsRecord(nx::bytes::ByteReader(bytes));
  const UdcSerSettings s = settings.Get();
  EXPECT_EQ(s.outputBlock, 800u);
  EXPECT_EQ(s.inputBlock, 8u);
  EXPECT_EQ(s.holdingBlock, 1u);
  EXPECT_EQ(s.internalBlock, 125u);
  EXPECT_FALSE(s.zeroBased);
  EXPECT_TRUE(s.firstWordLow);
}

TEST(UdcSerDeviceSettings, TheSummaryNamesTheSwitchesAndTheFourSizes) {
  CUdcSerDeviceSettings settings(nullptr, nullptr);
  EXPECT_EQ(Summary(settings),
            "\r\nUsing zero based addressing\r\nFirst word low in 32 bit data types\r\n"
            "\r\nOutput Coil Block Size: 32\r\nInput Coil Block Size: 32\r\nInternal Register Block Size: 32\r\n"
            "Holding Register Block Size: 32\r\n");
  Load(settings, Record(8, 16, 125, 1, false, false));
  EXPECT_EQ(Summary(settings),
            "\r\nUsing one based addressing\r\nFirst word high in 32 bit data types\r\n"
            "\r\nOutput Coil Block Size: 8\r\nInput Coil Block Size: 16\r\nInternal Register Block Size: 1\r\n"
            "Holding Register Block Size: 125\r\n");
}

}  // namespace
}  // namespace nx::udc_ser
