// The channel's binary record (every version, byte-exact saves, damaged records, settings
// only), its phone book and its XML element.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "common/contract/tag_group.h"
#include "platform/files/memory_file.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/modem/phone_book.h"
#include "server/model/persistence/channel_persistence_drivers.h"
#include "server/model/persistence/channel_persistence_texts.h"
#include "server/model/persistence/tests/persistence_test_support.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/record_texts.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/tag_table.h"

namespace nx::model::records_test {
namespace {

// With maxDevices left at 0 the model doesn't stop a channel from holding several devices; one
// test below puts two in the same channel.
DriverSpec ChannelDriver(DWORD flags = 0, int maxDevices = 0) {
  DriverSpec spec;
  spec.flags = flags;
  spec.models.push_back(Model(u"PLC", maxDevices));
  return spec;
}

// A channel fixture whose driver is installed, so that loaded channels find it by name.
struct InstalledDriver : ChannelOnDriver {
  // The base is built first, so its driver and server exist when the body runs. The application
  // keeps the address of the drivers member, which ties it to this object: the fixture must stay
  // where it was built for as long as channels are loaded.
  explicit InstalledDriver(DriverSpec spec) : ChannelOnDriver(std::move(spec)) {
    drivers.Add(driver.MakeDriver().release());
    server.application.drivers = &drivers;
  }
  CDriverTable drivers;
};

// Takes its own copy of the bytes, which stays alive while the file reads from it. A load can fail
// by returning 0 or by throwing an int; both come out as 0, so callers compare one value.
// Exceptions of other types pass through and fail the test.
int LoadBytes(CTableObj& record, std::vector<std::uint8_t> bytes, bool settingsOnly = false) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  try {
    return record.Load(&file, settingsOnly);
  } catch (int) {
    return 0;
  }
}

std::vector<std::uint8_t> ModemConfigBytes() {
  CMemFile file;
  CModemConfig().Save(&file);
  return file.Detach();
}

// An entry carries its own version, independent of the channel's. Version 0 ends after the number,
// and the description argument is then ignored.
std::vector<std::uint8_t> PhoneEntry(std::uint16_t version, const std::u16string& name, const std::u16string& number,
                                     const std::u16string& description) {
  RecordBytes r;
  r.Head(kRecordPhoneBookEntry, version, name).Text(number);
  if (version != 0) r.Text(description);
  return r.Bytes();
}

// The values that tests vary because they change which fields a record holds or how an old one is
// translated. The port decides about the unsolicited fields and useModem about the modem
// configuration in versions 0 and 1.
struct ChannelFields {
  std::int32_t port = 3;
  std::uint32_t useModem = 0;
  std::uint32_t reportErrors = 1;
};

// A channel record of `version` with the fields that version holds, settings all different
// from the defaults, a phone book of one entry and no devices.
std::vector<std::uint8_t> ChannelRecord(int version, ChannelFields fields = {}) {
  // The checks follow the order of the fields in the record, not the order of the versions: the
  // block of version 12 comes before the pair of version 11. Moving one of these lines shifts
  // everything after it, and the loader would read the wrong fields.
  RecordBytes r;
  r.Head(kRecordChannel, static_cast<std::uint16_t>(version), u"Ch").Text(u"Record Fixture");
  r.U32(20).U32(30).U32(40);
  if (version > 4) r.U8(1);
  if (version > 5) r.I32(4);
  r.I32(fields.port).U32(19200).U8(7).U8('E').U8(2).U8(0).U32(fields.useModem).U32(kFlowRtsManual);
  if (version > 6) r.U32(fields.reportErrors);
  if (version > 11) r.Text(u"10.0.0.1").I32(4000).I32(ETHERNET_PROTOCOL_UDP).I32(7);
  if (version > 10 && fields.port == kPortUnsolicitedEncapsulation) r.I32(5000).I32(ETHERNET_PROTOCOL_UDP);
  // From version 2 the modem configuration is present even for a channel without a modem. Versions
  // 0 and 1 hold it only if useModem isn't 0.
  if (version > 1 || fields.useModem != 0) r.Append(ModemConfigBytes());
  if (version > 7) r.Text(u"Default");
  if (version > 8) r.I32(WRITE_ALL_VALUES);
  if (version == 0) r.Zeros(64);
  // Version 3 alone holds a saved tag group here. Later versions have the phone book in this
  // place, and the group named Old doesn't appear in what the channel saves afterwards.
  if (version == 3) {
    CTagGroup group(false, true);
    group.SetName(u"Old");
    r.Append(SavedBytes(group, false));
  }
  if (version > 3) r.U16(0).U16(0).I32(1).I32(-1).Append(PhoneEntry(1, u"Office", u"555-1234", u"Desk"));
  return r.EmptyTable().Bytes();
}

// The version-12 record a channel of ChannelRecord(version) saves.
std::vector<std::uint8_t> CurrentRecordFor(int version, ChannelFields fields = {}) {
  // Up to version 9, port 17 meant encapsulation and is translated on load; from version 10 it is
  // kept as an ordinary port. The translated value, not the stored one, decides below whether the
  // unsolicited fields are written.
  std::int32_t port = fields.port;
  if (version <= 9 && port == 17) port = kPortEncapsulation;
  RecordBytes r;
  r.Head(kRecordChannel, 12, u"Ch").Text(u"Record Fixture");
  // Fields an old record lacks are saved with their defaults. A version 5 record gives 1 and 10
  // here: its byte was stored, but the write limit of 4 comes only with version 6.
  r.U32(20).U32(30).U32(40).U8(version > 4 ? 1 : 0).I32(version > 5 ? 4 : 10);
  r.I32(port).U32(19200).U8(7).U8('E').U8(2).U8(0).U32(fields.useModem).U32(kFlowRtsManual);
  // A record older than version 7 loads with error reporting off, whatever fields.reportErrors
  // says, since the old record never held it.
  r.U32(version > 6 ? fields.reportErrors : 0);
  if (version > 11) {
    r.Text(u"10.0.0.1").I32(4000).I32(ETHERNET_PROTOCOL_UDP).I32(7);
  } else {
    r.Text(u"255.255.255.255").I32(2101).I32(ETHERNET_PROTOCOL_TCPIP).I32(3);
  }
  if (port == kPortUnsolicitedEncapsulation) {
    if (version > 10) {
      r.I32(5000).I32(ETHERNET_PROTOCOL_UDP);
    } else {
      r.I32(2101).I32(ETHERNET_PROTOCOL_TCPIP);
    }
  }
  // The modem configuration is written here without a condition, so a version 0 or 1 record that
  // held none gains a default one when saved.
  r.Append(ModemConfigBytes()).Text(u"Default").I32(version > 8 ? WRITE_ALL_VALUES : WRITE_LATEST_VALUE);
  r.U16(0).U16(0);
  // Versions 0 to 3 have no phone book, and the current form still writes its header with a count
  // of 0.
  if (version > 3) {
    r.I32(1).I32(-1).Append(PhoneEntry(1, u"Office", u"555-1234", u"Desk"));
  } else {
    r.I32(0).I32(-1);
  }
  return r.EmptyTable().Bytes();
}

// Comparing whole saved records checks each default and each field position at once. For version
// 12 the expected bytes equal the input, so that pass is a pure round trip.
TEST(ChannelPersistence, EveryRecordVersionLoadsWithDefaultsAndSavesAsCurrent) {
  for (int version = 0; version <= 12; ++version) {
    InstalledDriver fixture(ChannelDriver());
    CChannel channel;
    ASSERT_EQ(LoadBytes(channel, ChannelRecord(version)), 1) << "version " << version;
    EXPECT_EQ(SavedBytes(channel, false), CurrentRecordFor(version)) << "version " << version;
  }
}

TEST(ChannelPersistence, OldEncapsulationPortAndMissingFields) {
  InstalledDriver fixture(ChannelDriver());
  CChannel nine;
  // The same stored port gives different results on the two sides of version 10: here 17 turns
  // into the encapsulation port, and below, in a version 10 record, it stays 17.
  ASSERT_EQ(LoadBytes(nine, ChannelRecord(9, {.port = 17})), 1);
  _tagCOMPARAMS params;
  nine.GetCommParams(params);
  EXPECT_EQ(params.nPort, kPortEncapsulation);
  EXPECT_EQ(std::u16string(nine.GetEncapsulationIP()), u"255.255.255.255");
  EXPECT_EQ(nine.GetEncapsulationPort(), 2101);
  EXPECT_EQ(nine.GetEncapsulationProtocol(), ETHERNET_PROTOCOL_TCPIP);
  EXPECT_EQ(nine.GetEncapsulationConnectTimeout(), 3);

  CChannel ten;
  ASSERT_EQ(LoadBytes(ten, ChannelRecord(10, {.port = 17})), 1);
  ten.GetCommParams(params);
  EXPECT_EQ(params.nPort, 17) << "from version 10 port 17 is a COM port";

  CChannel six;
  ASSERT_EQ(LoadBytes(six, ChannelRecord(6)), 1);
  six.GetCommParams(params);
  EXPECT_EQ(params.dwReportErrors, 0u);

  // Versions 0 and 1 hold a modem configuration only for a modem channel.
  CChannel modem;
  // If the loader skipped the configuration here, it would take its bytes for the empty device
  // table that follows the version 1 fields.
  ASSERT_EQ(LoadBytes(modem, ChannelRecord(1, {.useModem = 1})), 1);
  EXPECT_EQ(SavedBytes(modem, false), CurrentRecordFor(1, {.useModem = 1}));
}

TEST(ChannelPersistence, UnsolicitedFieldsOnlyForTheListenerPort) {
  InstalledDriver fixture(ChannelDriver());
  CChannel listener;
  ASSERT_EQ(LoadBytes(listener, ChannelRecord(12, {.port = kPortUnsolicitedEncapsulation})), 1);
  EXPECT_EQ(listener.GetUnsolicitedEncapsulationPort(), 5000);
  EXPECT_EQ(listener.GetUnsolicitedEncapsulationProtocol(), ETHERNET_PROTOCOL_UDP);
  EXPECT_EQ(SavedBytes(listener, false), CurrentRecordFor(12, {.port = kPortUnsolicitedEncapsulation}));
  // The listener port adds exactly two 32-bit fields, port and protocol, hence 8 bytes more than
  // the same record with port 3.
  EXPECT_EQ(SavedBytes(listener, false).size(), CurrentRecordFor(12).size() + 8);
}

TEST(ChannelPersistence, LoadedSettingsAndPhoneBookShowInTheInternalTags) {
  // The driver flag belongs to the setup because the RTS tags are looked up below. The expected 40
  // is the third of the numbers 20, 30 and 40 in ChannelRecord().
  InstalledDriver fixture(ChannelDriver(kDriverFlagRtsManual));
  CChannel channel;
  ASSERT_EQ(LoadBytes(channel, ChannelRecord(12)), 1);
  CTagGroup* settings = channel.GetInternalGroup(CChannel::kSettingsGroup);
  EXPECT_EQ(TextOf(FindInternalTag(settings, kTagBaudRate)->GetValue()), u"19200");
  EXPECT_EQ(TextOf(FindInternalTag(settings, kTagRtsWait)->GetValue()), u"40");
  EXPECT_EQ(TextOf(FindInternalTag(settings, kTagMaxConsecutiveWrites)->GetValue()), u"4");
  CTagTable* book = channel.GetInternalGroup(CChannel::kPhoneBookGroup)->GetTagTable();
  ASSERT_EQ(book->GetCount(), 1);
  // The tag is named after the entry and its value is the number, not the description Desk.
  auto* entry = static_cast<CInternalTag*>(book->Find(u"Office"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(TextOf(entry->GetValue()), u"555-1234");
  EXPECT_TRUE(entry->IsReadWrite());
}

TEST(ChannelPersistence, DriverThatIsNotInstalledFailsTheLoad) {
  InstalledDriver fixture(ChannelDriver());
  RecordBytes other;
  // The record stops right after the driver's name. A truncated record would fail too, so the
  // event is what shows that the load gave up at the driver lookup.
  other.Head(kRecordChannel, 12, u"Ch").Text(u"No Driver");
  CChannel channel;
  EXPECT_EQ(LoadBytes(channel, other.Bytes()), 0);
  EXPECT_EQ(fixture.server.EventTexts(),
            std::vector<std::u16string>{MessageText(kEvtDriverNotInstalled, u"No Driver")});
}

// Old names match without regard to case, as the first line shows. The Mitsubishi name is replaced
// only for binary projects; in XML it comes back unchanged.
TEST(ChannelPersistence, RenamedDrivers) {
  EXPECT_EQ(std::u16string(CurrentDriverName(u"plcdirect ebc", ProjectForm::Xml)), u"AutomationDirect EBC");
  EXPECT_EQ(std::u16string(CurrentDriverName(u"PLCDirect ECOM", ProjectForm::Binary)), u"AutomationDirect ECOM");
  EXPECT_EQ(std::u16string(CurrentDriverName(u"Mitsubishi A Series", ProjectForm::Binary)), u"Mitsubishi Serial");
  EXPECT_EQ(std::u16string(CurrentDriverName(u"Mitsubishi A Series", ProjectForm::Xml)), u"Mitsubishi A Series");
}

TEST(ChannelPersistence, DevicesTravelWithTheChannelUnlessSettingsOnly) {
  InstalledDriver fixture(ChannelDriver());
  CChannel& source = fixture.channel;
  source.GetDeviceTable()->AddDevice(fixture.NewDevice(u"Pump"), false, nullptr, nullptr);
  CChannel whole;
  ASSERT_EQ(LoadBytes(whole, SavedBytes(source, false)), 1);
  ASSERT_EQ(whole.GetDeviceCount(), 1);
  EXPECT_EQ(SavedBytes(whole, false), SavedBytes(source, false));

  // The flag must be the same for saving and loading, because a settings-only record has no device
  // table to read.
  const std::vector<std::uint8_t> settings = SavedBytes(source, true);
  EXPECT_LT(settings.size(), SavedBytes(source, false).size());
  // The channel now holds Pump and Tank while the source holds only Pump. A load that replaced the
  // devices would leave a count other than 2.
  whole.GetDeviceTable()->AddDevice(fixture.NewDevice(u"Tank"), false, nullptr, nullptr);
  ASSERT_EQ(LoadBytes(whole, settings, true), 1);
  EXPECT_EQ(whole.GetDeviceCount(), 2) << "a settings-only load leaves the devices";
}

// A driver's channel properties made of parts take their parts' locks when saved, which come
// before any record lock: the save lets the channel's record lock go around them (the lock order
// check would end the process otherwise).
TEST(ChannelPersistence, PropertiesMadeOfPartsAreSavedWithTheRecordLockLetGo) {
  InstalledDriver fixture(ChannelDriver(kDriverFlagChannelProperties));
  fixture.channel.SetCustomProp(new TestCustomProp(&fixture.channel, nullptr));
  CChannel loaded;
  ASSERT_EQ(LoadBytes(loaded, SavedBytes(fixture.channel, false)), 1);
  EXPECT_EQ(SavedBytes(loaded, false), SavedBytes(fixture.channel, false));
}

TEST(ChannelPersistence, DamagedRecordsFailCleanly) {
  InstalledDriver fixture(ChannelDriver());
  // The device makes the record longer, so the cuts below also fall inside the nested device
  // record and not just among the channel's own fields.
  fixture.channel.GetDeviceTable()->AddDevice(fixture.NewDevice(u"Pump"), false, nullptr, nullptr);
  const std::vector<std::uint8_t> whole = SavedBytes(fixture.channel, false);
  for (std::size_t size = 0; size < whole.size(); ++size) {
    CChannel channel;
    EXPECT_EQ(
        LoadBytes(channel, std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size))),
        0)
        << size;
  }
}

TEST(ChannelPersistence, PhoneBookEntriesOfRecordVersionZeroHaveNoDescription) {
  InstalledDriver fixture(ChannelDriver());
  // Swaps the entry inside a finished channel record for its version 0 form. Nothing else in the
  // record is adjusted although the new entry is shorter, so a version 12 channel must accept an
  // entry of an older version by reading that entry's own head.
  std::vector<std::uint8_t> bytes = ChannelRecord(12);
  const std::vector<std::uint8_t> versionOne = PhoneEntry(1, u"Office", u"555-1234", u"Desk");
  const std::vector<std::uint8_t> versionZero = PhoneEntry(0, u"Office", u"555-1234", u"");
  const auto at = std::search(bytes.begin(), bytes.end(), versionOne.begin(), versionOne.end());
  ASSERT_NE(at, bytes.end());
  bytes.erase(at, at + static_cast<std::ptrdiff_t>(versionOne.size()));
  bytes.insert(bytes.begin() + (at - bytes.begin()), versionZero.begin(), versionZero.end());
  CChannel channel;
  ASSERT_EQ(LoadBytes(channel, bytes), 1);
  ASSERT_EQ(channel.GetPhoneBook().GetCount(), 1);
  EXPECT_EQ(std::u16string(channel.GetPhoneBook().GetEntry(0)->GetDescription()), u"");
  EXPECT_EQ(std::u16string(channel.GetPhoneBook().GetEntry(0)->GetText()), u"555-1234");
}

}  // namespace
}  // namespace nx::model::records_test
