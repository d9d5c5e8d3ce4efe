// The channel's port and each CPU's rack and slot: their binary records and XML elements, the
// defaults of what a project lacks, the summaries, and copies that take the CPU's image along.
#include "drivers/siemens/drv_s7_listen/settings_props.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"

namespace nx::s7listen {
namespace {

// Saves and loads the channel and device settings through memory files and XML text, then compares
// the bytes, the values and the summary text. Saved and Load are the two halves of a round trip:
// what one property writes, a fresh one must read back. The device property also owns the CPU's
// image, which a duplicate has to copy and not share.
std::vector<BYTE> Saved(CCustomProp& prop) {
  CMemFile file;
  prop.Save(&file);
  return file.Detach();
}

void Load(CCustomProp& prop, const std::vector<BYTE>& bytes) {
  CMemFile file;
  file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  // Writing leaves the position at the end of the file, where Load would find nothing.
  file.SeekToBegin();
  prop.Load(&file);
}

std::u16string Summary(CCustomProp& prop) {
  CString text;
  prop.GetSettingsText(text);
  return static_cast<const WCHAR*>(text);
}

TEST(ListenSettings, RecordsHoldThePortAndTheRackAndSlot) {
  CVirtualS7ChannelProp channel(nullptr, nullptr);
  channel.Set({.port = 1102});
  // The port follows four zero bytes, low byte first: 1102 = 0x044E is stored as 4E 04.
  EXPECT_EQ(Saved(channel), (std::vector<BYTE>{0, 0, 0, 0, 0x4E, 0x04}));
  CVirtualS7ChannelProp loadedChannel(nullptr, nullptr);
  Load(loadedChannel, Saved(channel));
  EXPECT_EQ(loadedChannel.Get().port, 1102);

  CVirtualS7DeviceProp device(nullptr, nullptr);
  device.Set({.rack = 3, .slot = 17});
  // Rack and slot take one byte each after the same four zero bytes.
  EXPECT_EQ(Saved(device), (std::vector<BYTE>{0, 0, 0, 0, 3, 17}));
  CVirtualS7DeviceProp loadedDevice(nullptr, nullptr);
  Load(loadedDevice, Saved(device));
  EXPECT_EQ(loadedDevice.Get().rack, 3);
  EXPECT_EQ(loadedDevice.Get().slot, 17);
  // Values above the range are not refused: Set lowers them to the highest rack and slot.
  device.Set({.rack = 9, .slot = 40});
  EXPECT_EQ(device.Get().rack, kHighestRack);
  EXPECT_EQ(device.Get().slot, kHighestSlot);
}

TEST(ListenSettings, XmlWithoutTheElementsLoadsTheDefaults) {
  CVirtualS7ChannelProp channel(nullptr, nullptr);
  // A port other than the default, so that 102 after the load proves the missing element resets
  // the value instead of leaving it.
  channel.Set({.port = 2000});
  kit::test::LoadDeviceXml(channel, u"");
  EXPECT_EQ(channel.Get().port, 102);
  kit::test::LoadDeviceXml(channel, u"<CommunicationParameters><Port>1102</Port></CommunicationParameters>");
  EXPECT_EQ(channel.Get().port, 1102);

  CVirtualS7DeviceProp device(nullptr, nullptr);
  device.Set({.rack = 1, .slot = 2});
  kit::test::LoadDeviceXml(device, u"");
  EXPECT_EQ(device.Get().rack, 0);
  EXPECT_EQ(device.Get().slot, 0);
  kit::test::LoadDeviceXml(device, u"<CpuSettings><Rack>2</Rack><Slot>5</Slot></CpuSettings>");
  EXPECT_EQ(device.Get().rack, 2);
  EXPECT_EQ(device.Get().slot, 5);
}

TEST(ListenSettings, SummariesShowThePortAndTheRackAndSlot) {
  CVirtualS7ChannelProp channel(nullptr, nullptr);
  EXPECT_EQ(Summary(channel), u"\r\nPort Number: 102\r\n");
  CVirtualS7DeviceProp device(nullptr, nullptr);
  device.Set({.rack = 0, .slot = 2});
  EXPECT_EQ(Summary(device), u"\r\nCPU Rack Number: 0\r\nCPU Slot Number: 2\r\n");
}

TEST(ListenSettings, ADuplicatedDeviceCopiesItsImage) {
  CVirtualS7DeviceProp device(nullptr, nullptr);
  device.Set({.rack = 0, .slot = 2});
  const std::uint8_t data[] = {0xDE, 0xAD};
  device.Image()->Write(0x3000, data);
  // The second argument is the property to copy from; the null pointers elsewhere create one with
  // defaults.
  CVirtualS7DeviceProp copy(nullptr, &device);
  EXPECT_EQ(copy.Get().slot, 2);
  // Compares the pointers: with a shared image the reads below would succeed without anything
  // having been copied.
  ASSERT_NE(copy.Image(), device.Image());
  std::uint8_t read[2] = {};
  copy.Image()->Read(0x3000, read);
  EXPECT_EQ(read[0], 0xDE);
  EXPECT_EQ(read[1], 0xAD);
}

}  // namespace
}  // namespace nx::s7listen
