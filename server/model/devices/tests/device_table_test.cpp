// The device table: device numbers, adding with its limits, names and dialogs, the
// preparation of devices that enter it, and legacy device lists.
#include <gtest/gtest.h>

#include <string>

#include "platform/bytes/byte_reader.h"
#include "platform/files/memory_file.h"
#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"
#include "server/model/devices/device_table_texts.h"
#include "server/model/persistence/channel_persistence_texts.h"
#include "server/model/persistence/tests/persistence_test_support.h"

namespace nx::model::records_test {
namespace {

DriverSpec DriverWithModel(int maxDevices, DWORD flags = 0) {
  DriverSpec spec;
  spec.flags = flags;
  spec.models.push_back(Model(u"PLC", maxDevices));
  return spec;
}

std::vector<int> Numbers(CDeviceTable& table) {
  std::vector<int> numbers;
  for (int i = 0; i < table.GetCount(); ++i) numbers.push_back(table.GetDevice(i)->GetDriverNum());
  return numbers;
}

TEST(DeviceTable, NumbersStayUniqueAndDense) {
  ChannelOnDriver fixture(DriverWithModel(0));
  CDeviceTable& table = fixture.Devices();
  for (const WCHAR* name : {u"A", u"B", u"C"})
    ASSERT_EQ(table.AddDevice(fixture.NewDevice(name), false, nullptr, nullptr), 1);
  EXPECT_EQ(Numbers(table), (std::vector<int>{0, 1, 2}));
  table.Delete(table.GetDevice(1));
  ASSERT_EQ(table.AddDevice(fixture.NewDevice(u"D"), false, nullptr, nullptr), 1);
  EXPECT_EQ(fixture.channel.FindDevice(u"d")->GetDriverNum(), 1);
  // Devices 0 and 2 were there: the new one takes the gap, a later one the end.
  ASSERT_EQ(table.AddDevice(fixture.NewDevice(u"E"), false, nullptr, nullptr), 1);
  EXPECT_EQ(fixture.channel.FindDevice(u"E")->GetDriverNum(), 3);
}

TEST(DeviceTable, BinaryLoadNumbersInFileOrderAndPreparesEachDevice) {
  ChannelOnDriver source(DriverWithModel(0));
  for (const WCHAR* name : {u"C", u"A", u"B"})
    source.Devices().AddDevice(source.NewDevice(name), false, nullptr, nullptr);
  const std::vector<std::uint8_t> bytes = SavedBytes(source.Devices());

  ChannelOnDriver target(DriverWithModel(0));
  std::vector<std::uint8_t> copy = bytes;
  CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
  ASSERT_EQ(target.Devices().Load(&file), 1);
  EXPECT_EQ(Numbers(target.Devices()), (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(target.aliases.aliased.size(), 3u);
  EXPECT_EQ(target.aliases.aliased[0], target.Devices().GetDevice(0));
}

TEST(DeviceTable, ModelMaximumLimitsAdding) {
  ChannelOnDriver fixture(DriverWithModel(4));
  for (int i = 0; i < 4; ++i)
    ASSERT_EQ(fixture.Devices().AddDevice(fixture.NewDevice(u"Device"), false, nullptr, nullptr), 1);
  ui::ScriptedMessageBoxes boxes;
  CDevice* fifth = fixture.NewDevice(u"Device");
  EXPECT_EQ(fixture.Devices().AddDevice(fifth, false, nullptr, nullptr), 0);
  delete fifth;
  EXPECT_EQ(fixture.Devices().GetCount(), 4);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, MessageText(kMsgTooManyDevices, u"Channel1"));
}

TEST(DeviceTable, ModelWithoutMaximumSetsNoLimit) {
  ChannelOnDriver fixture(DriverWithModel(0));
  for (int i = 0; i < 20; ++i)
    ASSERT_EQ(fixture.Devices().AddDevice(fixture.NewDevice(u"Device"), false, nullptr, nullptr), 1);
}

TEST(DeviceTable, AddedDeviceGetsAUniqueNameReportedBack) {
  ChannelOnDriver fixture(DriverWithModel(0));
  CString name;
  ASSERT_EQ(fixture.Devices().AddDevice(fixture.NewDevice(u"Device1"), false, nullptr, &name), 1);
  ASSERT_EQ(fixture.Devices().AddDevice(fixture.NewDevice(u"device1"), false, nullptr, &name), 1);
  EXPECT_EQ(std::u16string(name), u"device2");
}

TEST(DeviceTable, PropertySheetForLaterDevicesOrWhenTheDriverAsks) {
  struct Case {
    const char* name;
    DWORD flags;
    int devicesBefore;
    bool showProperties;
    bool sheetShown;
  };
  const Case cases[] = {
      {"first device", 0, 0, true, false},
      {"first device, driver asks", kDriverFlagAddWithPropertySheet, 0, true, true},
      {"second device", 0, 1, true, true},
      {"second device, not asked", 0, 1, false, false},
  };
  for (const Case& c : cases) {
    ChannelOnDriver fixture(DriverWithModel(0, c.flags));
    for (int i = 0; i < c.devicesBefore; ++i)
      fixture.Devices().AddDevice(fixture.NewDevice(u"D"), false, nullptr, nullptr);
    ASSERT_EQ(fixture.Devices().AddDevice(fixture.NewDevice(u"New"), c.showProperties, nullptr, nullptr), 1) << c.name;
    EXPECT_EQ(fixture.ui.sheetsShown, c.sheetShown ? std::vector<bool>{true} : std::vector<bool>{}) << c.name;
  }
}

TEST(DeviceTable, CancelledSheetOrWizardAddsNothing) {
  ChannelOnDriver fixture(DriverWithModel(0));
  fixture.Devices().AddDevice(fixture.NewDevice(u"D"), false, nullptr, nullptr);
  fixture.ui.sheetAnswer = IDCANCEL;
  CDevice* cancelled = fixture.NewDevice(u"New");
  EXPECT_EQ(fixture.Devices().AddDevice(cancelled, true, nullptr, nullptr), 0);
  delete cancelled;
  fixture.ui.wizardAnswer = IDCANCEL;
  EXPECT_EQ(fixture.Devices().AddDevice(nullptr, true, nullptr, nullptr), 0);
  EXPECT_EQ(fixture.Devices().GetCount(), 1);
}

TEST(DeviceTable, WizardDeviceIsPreparedAndNamed) {
  ChannelOnDriver fixture(DriverWithModel(0));
  fixture.ui.wizardAnswer = ID_WIZFINISH;
  CString name;
  ASSERT_EQ(fixture.Devices().AddDevice(nullptr, true, nullptr, &name), 1);
  EXPECT_EQ(std::u16string(name), u"Device");
  EXPECT_EQ(fixture.Devices().GetDevice(0)->GetDriverNum(), 0);
  ASSERT_EQ(fixture.aliases.aliased.size(), 1u);
}

TEST(DeviceTable, CopiesAreDevicesOfTheChannelsDriver) {
  ChannelOnDriver fixture(DriverWithModel(0));
  CDevice* device = fixture.NewDevice(u"D");
  device->SetAttempts(7);
  fixture.Devices().AddDevice(device, false, nullptr, nullptr);
  CChannel copy(fixture.channel);
  ASSERT_EQ(copy.GetDeviceCount(), 1);
  EXPECT_NE(copy.FindDevice(u"D"), device);
  EXPECT_EQ(copy.FindDevice(u"D")->GetAttempts(), 7);
  EXPECT_EQ(copy.FindDevice(u"D")->GetDriver(), &fixture.driver.Driver());
}

// A version-2 legacy device: its name, the word that must not be 0, an empty tag list.
ArchiveBytes& LegacyDevice(ArchiveBytes& archive, const std::u16string& name, std::uint32_t word) {
  return archive.Text(name).U32(word).U32(0);
}

int LoadLegacy(CDeviceTable& table, const std::vector<std::uint8_t>& bytes) {
  bytes::ByteReader reader(bytes);
  return table.LoadKDP(reader);
}

TEST(DeviceTable, LegacyDeviceListsLoad) {
  ChannelOnDriver fixture(DriverWithModel(0));
  ArchiveBytes versionTwo;
  LegacyDevice(LegacyDevice(versionTwo.ListHead(2, 2), u"Tank", 1), u"Pump", 7);
  ASSERT_EQ(LoadLegacy(fixture.Devices(), versionTwo.Bytes()), 1);
  ASSERT_EQ(fixture.Devices().GetCount(), 2);
  EXPECT_EQ(std::u16string(fixture.Devices().GetDevice(0)->GetName()), u"Pump");
  EXPECT_EQ(Numbers(fixture.Devices()), (std::vector<int>{1, 0}));
  EXPECT_FALSE(fixture.Devices().IsModified());

  ChannelOnDriver second(DriverWithModel(0));
  ArchiveBytes versionOne;
  versionOne.U32(1).Text(u"Old").U32(0);
  ASSERT_EQ(LoadLegacy(second.Devices(), versionOne.Bytes()), 1);
  EXPECT_EQ(std::u16string(second.Devices().GetDevice(0)->GetName()), u"Old");
}

TEST(DeviceTable, LegacyDeviceWithoutItsRequiredWordFails) {
  ChannelOnDriver fixture(DriverWithModel(0));
  ArchiveBytes archive;
  LegacyDevice(archive.ListHead(2, 1), u"Broken", 0);
  EXPECT_EQ(LoadLegacy(fixture.Devices(), archive.Bytes()), 0);
  EXPECT_EQ(fixture.Devices().GetCount(), 0);
  EXPECT_EQ(fixture.server.EventTexts(), std::vector<std::u16string>{MessageText(kEvtLegacyDeviceDamaged, u"Broken")});
}

TEST(DeviceTable, TruncatedOrOverstatedLegacyListsFailCleanly) {
  ChannelOnDriver fixture(DriverWithModel(0));
  ArchiveBytes archive;
  LegacyDevice(LegacyDevice(archive.ListHead(2, 2), u"Tank", 1), u"Pump", 1);
  const std::vector<std::uint8_t>& whole = archive.Bytes();
  for (std::size_t size = 0; size < whole.size(); ++size) {
    CDeviceTable table;
    table.SetOwner(&fixture.channel);
    EXPECT_EQ(LoadLegacy(table, std::vector<std::uint8_t>(whole.begin(), whole.begin() + size)), 0) << size;
  }
  ArchiveBytes overstated;
  LegacyDevice(overstated.ListHead(2, 0x7FFFFFFF), u"Tank", 1);
  EXPECT_EQ(LoadLegacy(fixture.Devices(), overstated.Bytes()), 0);
}

}  // namespace
}  // namespace nx::model::records_test
