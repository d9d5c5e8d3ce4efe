/*
 * Checks the UDC's device settings as read from a binary record, from XML and from another
 * settings object, and the text that sums them up. Record builds the bytes, Load passes them
 * through a memory file, and Get gives the values to compare. Only the in-use test needs a device,
 * since a reference on it is what locks everything but the port.
 */
#include "drivers/honeywell_roc/hw_udc_eth/device_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"

namespace nx::udc {
namespace {

using tables::records::Write;

// A record: the custom-property header, then port, word order, holding and internal sizes.
std::vector<BYTE> Record(std::int32_t port, bool firstWordLow, std::int32_t holding, std::int32_t internal) {
  // Order and widths are the stored format: 4 bytes of header, 4 of port, 1 of word order and 4
  // for each size, 17 in all. Holding comes before internal.
  CMemFile file;
  Write<WORD>(&file, 0);
  Write<WORD>(&file, 0);
  Write<std::int32_t>(&file, port);
  Write<BYTE>(&file, firstWordLow ? 1 : 0);
  Write<std::int32_t>(&file, holding);
  Write<std::int32_t>(&file, internal);
  return file.Detach();
}

// The bytes are taken by value because the file needs a writable buffer that lives as long as it
// does.
void Load(CUdcEthDeviceSettings& settings, std::vector<BYTE> bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  settings.Load(&file);
}

std::string Summary(CUdcEthDeviceSettings& settings) {
  CString text;
  settings.GetSettingsText(text);
  return text::Utf16ToUtf8(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
}

TEST(UdcEthDeviceSettings, TheRecordLoadsAndSavesByteForByte) {
  CUdcEthDeviceSettings settings(nullptr, nullptr);
  // The values differ from the defaults and the sizes from each other, so an unread field or two
  // sizes swapped would show.
  const std::vector<BYTE> record = Record(1502, true, 10, 5);
  Load(settings, record);
  const UdcEthSettings s = settings.Get();
  EXPECT_EQ(s.port, 1502u);
  EXPECT_TRUE(s.firstWordLow);
  EXPECT_EQ(s.holdingBlock, 10u);
  EXPECT_EQ(s.internalBlock, 5u);
  CMemFile saved;
  settings.Save(&saved);
  EXPECT_EQ(saved.Detach(), record);

  // The second argument is the source to copy, as when the driver hook makes a property object
  // from another.
  CUdcEthDeviceSettings copy(nullptr, &settings);
  EXPECT_EQ(copy.Get().holdingBlock, 10u);
  EXPECT_EQ(copy.Get().port, 1502u);
}

TEST(UdcEthDeviceSettings, XmlDefaultsForWhatIsMissing) {
  CUdcEthDeviceSettings settings(nullptr, nullptr);
  kit::test::LoadDeviceXml(settings, u"<TCPIPPort>600</TCPIPPort><FirstWordLow>true</FirstWordLow>");
  UdcEthSettings s = settings.Get();
  EXPECT_EQ(s.port, 600u);
  EXPECT_TRUE(s.firstWordLow);
  EXPECT_EQ(s.holdingBlock, 22u);
  EXPECT_EQ(s.internalBlock, 22u);
  // Loaded into the same object on purpose: what the XML leaves out returns to its default instead
  // of keeping the last value, so the port goes from 600 back to 502.
  kit::test::LoadDeviceXml(settings, u"<BlockSizes><Internal>7</Internal><Holding>9</Holding></BlockSizes>");
  s = settings.Get();
  EXPECT_EQ(s.port, 502u) << "no TCPIPPort";
  EXPECT_FALSE(s.firstWordLow);
  EXPECT_EQ(s.internalBlock, 7u);
  EXPECT_EQ(s.holdingBlock, 9u);
}

TEST(UdcEthDeviceSettings, InUseALoadChangesOnlyThePort) {
  // Declared before the settings, so the device outlives the object that points to it.
  kit::test::ModelDevice device(u"UDC3200");
  CUdcEthDeviceSettings settings(&device, nullptr);
  device.AddRef();
  // The record asks for word order true and holding size 10, yet false and 22 remain; only the
  // port is taken.
  Load(settings, Record(1502, true, 10, 5));
  UdcEthSettings s = settings.Get();
  EXPECT_EQ(s.port, 1502u);
  EXPECT_FALSE(s.firstWordLow);
  EXPECT_EQ(s.holdingBlock, 22u);
  // XML has to keep to the same rule as the record: 600 is taken and the holding size of 8 is not.
  kit::test::LoadDeviceXml(settings, u"<TCPIPPort>600</TCPIPPort><BlockSizes><Holding>8</Holding></BlockSizes>");
  s = settings.Get();
  EXPECT_EQ(s.port, 600u);
  EXPECT_EQ(s.holdingBlock, 22u);
  device.Release();
}

TEST(UdcEthDeviceSettings, BlockSizesOutOfRangeAreTakenAsTheNearestAndTheSummaryNamesAll) {
  CUdcEthDeviceSettings settings(nullptr, nullptr);
  // Holding 30 comes down to 22 and internal 0 goes up to 1. The summary must show these corrected
  // sizes, with internal first although the record has it last.
  Load(settings, Record(502, false, 30, 0));
  EXPECT_EQ(settings.Get().holdingBlock, 22u);
  EXPECT_EQ(settings.Get().internalBlock, 1u);
  EXPECT_EQ(Summary(settings),
            "\r\nPort Number: 502\r\n\r\nFirst word high in 32 bit data types\r\n"
            "\r\nInternal Register Block Size: 1\r\nHolding Register Block Size: 22\r\n");
}

}  // namespace
}  // namespace nx::udc
