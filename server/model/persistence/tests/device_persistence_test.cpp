// The device's binary record (every version, byte-exact saves, damaged records) and its XML
// element (elements by driver flags, IDs in their formats, defaults, refusals).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/contract/tag.h"
#include "common/xml/xml_file.h"
#include "platform/files/memory_file.h"
#include "server/model/persistence/channel_persistence_texts.h"
#include "server/model/persistence/tests/persistence_test_support.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/record_texts.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/tag_table.h"

namespace nx::model::records_test {
namespace {

// Passing fewer flags to DeviceDriver makes the XML reader skip what a driver lacks: with no flags
// at all, a `Timing` element is ignored and its settings keep their defaults.
constexpr DWORD kEveryDeviceFlag = kDriverFlagConnectTimeout | kDriverFlagTiming | kDriverFlagAutoTagGeneration |
                                   kDriverFlagEncapsulation | kDriverFlagInterRequestDelay | kDriverFlagAutoDemotion;

// The order of the models matters, since a device whose XML names no model is expected to get the
// first, PLC. The duplicate action matters too: AUTODB_OVERWRITE is what a device must show when
// its record or XML says nothing about duplicate tags.
DriverSpec DeviceDriver(DWORD flags = kEveryDeviceFlag, int maxDevices = 8,
                        CModelInfo::E_IDTYPE idType = CModelInfo::IDTYPE_NUMERIC) {
  DriverSpec spec;
  spec.flags = flags;
  spec.duplicateAction = AUTODB_OVERWRITE;
  spec.models.push_back(Model(u"PLC", maxDevices, idType));
  spec.models.push_back(Model(u"RTU", maxDevices, idType));
  return spec;
}

// Settings a version-10 record holds, apart from the defaults.
void Configure(CDevice& device) {
  // RTU is the second model, so a load that lost the model and fell back to PLC would be noticed.
  // The enabled and simulated states are not set here; DeviceRecord covers them with a disabled,
  // simulated device.
  device.SetModel(u"RTU");
  device.SetId(17);
  device.SetIdFormat(CModelInfo::IDFORMAT_HEX);
  device.SetAttempts(5);
  device.SetRequestTimeout(2500);
  device.SetConnectTimeout(9);
  device.SetAutoTagCreateOnStart(AUTODB_STARTUP_ALWAYS);
  device.SetAutoTagCreateAction(AUTODB_DO_NOT_OVERWRITE_LOG);
  device.SetAutoTagCreateGroupName(u"Generated");
  device.SetAutoTagCreateAllowSubgroups(0);
  device.SetEncapsulationIP(u"10.1.2.3");
  device.SetEncapsulationPort(502);
  device.SetEncapsulationProtocol(ETHERNET_PROTOCOL_UDP);
  device.SetAutoDemotionEnabled(true);
  device.SetAutoDemotionCount(4);
  device.SetAutoDemotionIntervalMS(20000);
  device.SetAutoDemotionDiscardWrites(true);
  device.SetInterRequestDelayMS(40);
}

// Text getters are wrapped in std::u16string so that characters are compared and not pointers.
// EXPECT rather than ASSERT lets one run report every setting that differs. Error and demotion
// state are left out on purpose of the comparison, because they are not saved settings.
void ExpectSameSettings(CDevice& a, CDevice& b) {
  EXPECT_EQ(std::u16string(a.GetName()), std::u16string(b.GetName()));
  EXPECT_EQ(a.IsEnabled(), b.IsEnabled());
  EXPECT_EQ(a.IsSimulated(), b.IsSimulated());
  EXPECT_EQ(std::u16string(a.GetModel()), std::u16string(b.GetModel()));
  EXPECT_EQ(a.GetIntId(), b.GetIntId());
  EXPECT_EQ(std::u16string(a.GetStringId()), std::u16string(b.GetStringId()));
  EXPECT_EQ(a.GetIdFormat(), b.GetIdFormat());
  EXPECT_EQ(a.GetAttempts(), b.GetAttempts());
  EXPECT_EQ(a.GetRequestTimeout(), b.GetRequestTimeout());
  EXPECT_EQ(a.GetConnectTimeout(), b.GetConnectTimeout());
  EXPECT_EQ(a.GetAutoTagCreateOnStart(), b.GetAutoTagCreateOnStart());
  EXPECT_EQ(a.GetAutoTagCreateAction(), b.GetAutoTagCreateAction());
  EXPECT_EQ(std::u16string(a.GetAutoTagCreateGroupName()), std::u16string(b.GetAutoTagCreateGroupName()));
  EXPECT_EQ(a.GetAutoTagCreateAllowSubgroups(), b.GetAutoTagCreateAllowSubgroups());
  EXPECT_EQ(std::u16string(a.GetEncapsulationIP()), std::u16string(b.GetEncapsulationIP()));
  EXPECT_EQ(a.GetEncapsulationPort(), b.GetEncapsulationPort());
  EXPECT_EQ(a.GetEncapsulationProtocol(), b.GetEncapsulationProtocol());
  EXPECT_EQ(a.GetAutoDemotionEnabled(), b.GetAutoDemotionEnabled());
  EXPECT_EQ(a.GetAutoDemotionCount(), b.GetAutoDemotionCount());
  EXPECT_EQ(a.GetAutoDemotionIntervalMS(), b.GetAutoDemotionIntervalMS());
  EXPECT_EQ(a.GetAutoDemotionDiscardWrites(), b.GetAutoDemotionDiscardWrites());
  EXPECT_EQ(a.GetInterRequestDelayMS(), b.GetInterRequestDelayMS());
}

// Takes the bytes by value so that the memory file has a writable buffer of its own, which lives
// until the load is over. A reader that gives up by throwing an int counts as a failed load, 0; an
// exception of another type still reaches the test.
int LoadBytes(CTableObj& record, std::vector<std::uint8_t> bytes, bool settingsOnly = false) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  try {
    return record.Load(&file, settingsOnly);
  } catch (int) {
    return 0;
  }
}

TEST(DevicePersistence, BinaryRoundTripKeepsSettingsButNotRunTimeState) {
  ChannelOnDriver fixture(DeviceDriver());
  std::unique_ptr<CDevice> saved(fixture.NewDevice(u"Pump"));
  Configure(*saved);
  // Set before saving, so that the error state would show up in the loaded device if it ever got
  // into the record.
  saved->SetErrorState(true);
  const std::vector<std::uint8_t> bytes = SavedBytes(*saved, false);

  std::unique_ptr<CDevice> loaded(fixture.NewDevice(u"Other"));
  ASSERT_EQ(LoadBytes(*loaded, bytes), 1);
  ExpectSameSettings(*loaded, *saved);
  EXPECT_FALSE(loaded->GetErrorState());
  EXPECT_FALSE(loaded->IsDemoted());
  // Saving again catches what the getters can't show, such as a field written in another width or
  // order. It also proves that the name u"Other" was replaced, as the name is part of the bytes.
  EXPECT_EQ(SavedBytes(*loaded, false), bytes);
}

// A record of `version` with the fields that version holds, the settings all different
// from the defaults, and empty tag tables.
std::vector<std::uint8_t> DeviceRecord(int version) {
  RecordBytes r;
  r.Head(kRecordDevice, static_cast<std::uint16_t>(version), u"Dev");
  // This word and the 64 zero bytes of version 0 have no counterpart in CurrentRecordFor. The
  // reader has to step over them: if it didn't, each later field would be read from the wrong
  // offset.
  if (version <= 1) r.U32(0xDEADBEEF);
  if (version > 2) r.U8(0);  // disabled
  if (version > 5) r.U8(1);  // simulated
  r.Text(u"RTU").I32(12).Text(u"").I32(6).I32(700).I32(8);
  if (version > 3) r.I32(CModelInfo::IDFORMAT_OCTAL);
  if (version == 0) r.Zeros(64);
  if (version > 4) r.I32(AUTODB_STARTUP_NEXT_ONLY).I32(AUTODB_DO_NOT_OVERWRITE).Text(u"Auto");
  // The lines follow the order of fields in the record, not the order of versions: the field that
  // came with version 8 lies before the address, port and protocol that came with version 7.
  // Sorting these lines by version would break the layout.
  if (version > 7) r.I32(0);
  if (version > 6) r.Text(u"192.168.0.9").I32(9999).I32(ETHERNET_PROTOCOL_UDP);
  if (version > 8) r.U8(1).I32(7).I32(30000).U8(1);
  if (version > 9) r.I32(250);
  return r.EmptyTable().EmptyTable().Bytes();
}

// The version-10 record the device of DeviceRecord(version) saves: the fields the old
// version lacked hold their defaults.
std::vector<std::uint8_t> CurrentRecordFor(int version) {
  RecordBytes r;
  r.Head(kRecordDevice, 10, u"Dev");
  r.U8(version > 2 ? 0 : 1).U8(version > 5 ? 1 : 0);
  r.Text(u"RTU").I32(12).Text(u"").I32(6).I32(700).I32(8);
  // Records up to version 3 have no ID format, and the device saves -1 for it, not one of the
  // named formats.
  r.I32(version > 3 ? CModelInfo::IDFORMAT_OCTAL : -1);
  if (version > 4) {
    r.I32(AUTODB_STARTUP_NEXT_ONLY).I32(AUTODB_DO_NOT_OVERWRITE).Text(u"Auto");
  } else {
    r.I32(AUTODB_STARTUP_NEVER).I32(AUTODB_OVERWRITE).Text(u"");  // the driver's duplicate-tag action
  }
  r.I32(version > 7 ? 0 : 1);
  if (version > 6) {
    r.Text(u"192.168.0.9").I32(9999).I32(ETHERNET_PROTOCOL_UDP);
  } else {
    r.Text(u"255.255.255.255").I32(2101).I32(ETHERNET_PROTOCOL_TCPIP);
  }
  if (version > 8) {
    r.U8(1).I32(7).I32(30000).U8(1);
  } else {
    r.U8(0).I32(3).I32(10000).U8(0);
  }
  r.I32(version > 9 ? 250 : 0);
  return r.EmptyTable().EmptyTable().Bytes();
}

TEST(DevicePersistence, EveryRecordVersionLoadsWithDefaultsAndSavesAsCurrent) {
  for (int version = 0; version <= 10; ++version) {
    // A new fixture and device for each version keep settings of the previous record from passing
    // for defaults.
    ChannelOnDriver fixture(DeviceDriver());
    std::unique_ptr<CDevice> device(fixture.NewDevice(u"New"));
    ASSERT_EQ(LoadBytes(*device, DeviceRecord(version)), 1) << "version " << version;
    EXPECT_EQ(SavedBytes(*device, false), CurrentRecordFor(version)) << "version " << version;
  }
}

TEST(DevicePersistence, DiskFileLoadKeepsAnUnknownModelWhenTheDriverCannotRenameIt) {
  ChannelOnDriver fixture(DeviceDriver());
  std::unique_ptr<CDevice> saved(fixture.NewDevice(u"Pump"));
  // Neither model of the driver has this name, so the load meets a model it can't find in the
  // list.
  saved->SetModel(u"Obsolete");
  TempFolder folder;
  const std::u16string path = folder.Wide("device.bin");
  {
    // The inner block closes the file before it is opened again for reading below.
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    ASSERT_EQ(saved->Save(&file, false), 1);
  }
  std::unique_ptr<CDevice> loaded(fixture.NewDevice(u"Other"));
  CFile file(path.c_str(), CFile::modeRead);
  ASSERT_EQ(loaded->Load(&file, false), 1);
  EXPECT_EQ(std::u16string(loaded->GetModel()), u"Obsolete");
  // Loading must not count as an edit, even with a model the driver doesn't list.
  EXPECT_FALSE(loaded->IsModified());
}

TEST(DevicePersistence, LoadedSettingsShowInTheInternalTags) {
  ChannelOnDriver fixture(DeviceDriver());
  std::unique_ptr<CDevice> device(fixture.NewDevice(u"New"));
  ASSERT_EQ(LoadBytes(*device, DeviceRecord(10)), 1);
  // The tag gives the plain number: the record asks for octal, in which 12 would read 14, yet the
  // tag's text is "12".
  EXPECT_EQ(TextOf(FindInternalTag(device->GetInternalTagGroup(), kTagDeviceId)->GetValue()), u"12");
  EXPECT_EQ(TextOf(FindInternalTag(device->GetInternalTagGroup(), kTagAttempts)->GetValue()), u"6");
  EXPECT_EQ(TextOf(FindInternalTag(device->GetInternalTagGroup(), kTagInterRequestDelay)->GetValue()), u"250");
  EXPECT_EQ(TextOf(FindInternalTag(device->GetInternalTagGroup(), kTagEncapsulationIP)->GetValue()), u"192.168.0.9");
}

TEST(DevicePersistence, SettingsOnlyLeavesTagsAloneAndTellsTheDriver) {
  ChannelOnDriver fixture(DeviceDriver());
  fixture.driver.Bind();
  // A raw pointer, unlike in the tests above, because the device goes into the channel's table on
  // the next line.
  CDevice* device = fixture.NewDevice(u"Pump");
  fixture.Devices().AddDevice(device, false, nullptr, nullptr);
  auto* tag = new CTag(true);
  tag->SetName(u"Level");
  device->GetTagTable()->Add(tag);
  // Saved with the same settings-only flag as the load below; both sides must agree on whether tag
  // tables follow the settings.
  const std::vector<std::uint8_t> bytes = SavedBytes(*device, true);
  ASSERT_EQ(LoadBytes(*device, bytes, true), 1);
  EXPECT_EQ(device->GetTagTable()->GetCount(), 1);
  ASSERT_EQ(fixture.driver.enableCalls.size(), 1u);
  EXPECT_TRUE(fixture.driver.enableCalls[0].enabled);
}

TEST(DevicePersistence, DamagedRecordsFailCleanly) {
  ChannelOnDriver fixture(DeviceDriver());
  RecordBytes table;
  // A table head of 12 bytes, with one record announced and none selected, then the record itself:
  // 161 bytes in all.
  table.U16(0).U16(0).I32(1).I32(-1).Append(DeviceRecord(10));
  const std::vector<std::uint8_t>& whole = table.Bytes();
  // Each shorter length is tried, from an empty file up to one byte missing, so the data ends once
  // inside or just before each field. Load is called directly and not through LoadBytes, so the
  // table itself has to turn the failure into 0, and a record read in part must not stay in it.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    CDeviceTable devices;
    devices.SetOwner(&fixture.channel);
    std::vector<std::uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    CMemFile file(part.data(), static_cast<UINT>(part.size()));
    EXPECT_EQ(devices.Load(&file), 0) << size;
    EXPECT_EQ(devices.GetCount(), 0);
  }
  // A string count far beyond the record.
  std::vector<std::uint8_t> bad = whole;
  // The sum is the table head (12), reserved word, type, version and selected byte (7), the name
  // "Dev" with its count (10) and the enabled and simulated bytes (2), which gives offset 31. That
  // is the low byte of the count, so 3 becomes 255 characters, or 510 bytes, where 126 are left. A
  // new field ahead of the model name would shift this offset.
  bad[12 + 2 + 2 + 2 + 1 + 4 + 6 + 2] = 0xFF;  // inside the model name's count
  std::vector<std::uint8_t> copy = bad;
  CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
  EXPECT_EQ(fixture.Devices().Load(&file), 0);
}

// ---- XML ----

constexpr const WCHAR* kDriverNamespace = u"xmlns:record_fixture='http://nexhost.local/schemas/record_fixture'";

// The channel type is a parameter because one test needs a plain CChannel. The devices are loaded
// into `channel`, not into the fixture's own channel, though both use the same driver.
template <typename Channel>
struct XmlLoadOn {
  explicit XmlLoadOn(DriverSpec spec) : fixture(std::move(spec)) { channel.SetDriver(&fixture.driver.Driver()); }
  // Loads one `Device` element with these children (after its name).
  int Load(const std::u16string& children) { return LoadList(u"<Device><Name>Dev</Name>" + children + u"</Device>"); }
  // Loads the `Device` elements of a device list.
  int LoadList(const std::u16string& devices) {
    CXmlFile xml;
    // Registered before the fragment is opened, so that elements with the driver's prefix can be
    // resolved.
    xml.AddNamespace(kDriverNamespace);
    const std::u16string text = u"<Channel><DeviceList>" + devices + u"</DeviceList></Channel>";
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(xml.OpenFragment(text.c_str()));
    return channel.GetDeviceTable()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Channel", false), nullptr,
                                          u"DeviceList", u"Device");
  }
  // Valid only after a load that returned 1 and left a device in the table, which is why the tests
  // ASSERT the load first.
  CDevice& Device() { return *channel.GetDeviceTable()->GetDevice(0); }

  // Declared ahead of `channel`, so it is destroyed after it: the driver and the installed
  // services outlive the channel that uses them.
  ChannelOnDriver fixture;
  Channel channel;
};
using XmlLoad = XmlLoadOn<IdCheckingChannel>;

TEST(DevicePersistenceXml, NumericIdsInTheirFormats) {
  struct Case {
    const char* name;
    std::u16string element;
    int id;
    int format;
  };
  // The format decides how the digits are read: octal 17 is 1*8+7 = 15, and hexadecimal 1f is
  // 16+15 = 31. Without a format the ID is decimal. A missing ID and one that isn't a number both
  // give 0 and still load, unlike an unknown format, which fails.
  const Case cases[] = {
      {"octal", u"<ID Format='Octal'>17</ID>", 15, CModelInfo::IDFORMAT_OCTAL},
      {"no format", u"<ID>17</ID>", 17, CModelInfo::IDFORMAT_DECIMAL},
      {"hexadecimal", u"<ID Format='hex'>1f</ID>", 31, CModelInfo::IDFORMAT_HEX},
      {"no ID", u"", 0, CModelInfo::IDFORMAT_DECIMAL},
      {"not a number", u"<ID Format='Decimal'>abc</ID>", 0, CModelInfo::IDFORMAT_DECIMAL},
  };
  for (const Case& c : cases) {
    XmlLoad load(DeviceDriver());
    ASSERT_EQ(load.Load(c.element), 1) << c.name;
    EXPECT_EQ(load.Device().GetIntId(), c.id) << c.name;
    EXPECT_EQ(load.Device().GetIdFormat(), c.format) << c.name;
  }
}

TEST(DevicePersistenceXml, RejectedIdOrFormatFailsTheLoad) {
  XmlLoad rejected(DeviceDriver());
  rejected.fixture.driver.acceptIds = false;
  EXPECT_EQ(rejected.Load(u"<ID>17</ID>"), 0);
  // The refused device must not stay behind in the table.
  EXPECT_EQ(rejected.channel.GetDeviceTable()->GetCount(), 0);
  // Asking the driver loads its module, which is logged first.
  ASSERT_EQ(rejected.fixture.server.EventTexts().size(), 2u);
  EXPECT_NE(rejected.fixture.server.EventTexts()[1].find(u"'17'"), std::u16string::npos);

  XmlLoad unknownFormat(DeviceDriver());
  EXPECT_EQ(unknownFormat.Load(u"<ID Format='Binary'>17</ID>"), 0);
  // A driver with text IDs refuses a numeric format even though the ID itself would do; the
  // matching format, below, passes the text to the driver unchanged.
  XmlLoad textWithFormat(DeviceDriver(kEveryDeviceFlag, 8, CModelInfo::IDTYPE_STRING));
  EXPECT_EQ(textWithFormat.Load(u"<ID Format='Decimal'>A1</ID>"), 0);
  XmlLoad text(DeviceDriver(kEveryDeviceFlag, 8, CModelInfo::IDTYPE_STRING));
  ASSERT_EQ(text.Load(u"<ID Format='string'>A1</ID>"), 1);
  EXPECT_EQ(std::u16string(text.Device().GetStringId()), u"A1");
  EXPECT_EQ(text.fixture.driver.checkedIds, std::vector<std::u16string>{u"A1"});
}

TEST(DevicePersistenceXml, IdsAreCheckedByTheDriverNotAgainstTheChannelsDeviceLimits) {
  // A model of two devices a channel, and a project with three that the driver accepts.
  XmlLoadOn<CChannel> load(DeviceDriver(kEveryDeviceFlag, 2));
  std::u16string devices;
  for (const char16_t* id : {u"1", u"2", u"3"}) {
    devices += u"<Device><Name>Dev" + std::u16string(id) + u"</Name><ID>" + id + u"</ID></Device>";
  }
  ASSERT_EQ(load.LoadList(devices), 1);
  EXPECT_EQ(load.channel.GetDeviceTable()->GetCount(), 3);
  // The driver is asked once for each device, in the order of the list.
  EXPECT_EQ(load.fixture.driver.checkedIds, (std::vector<std::u16string>{u"1", u"2", u"3"}));
}

TEST(DevicePersistenceXml, MissingElementsGiveTheDefaults) {
  XmlLoad load(DeviceDriver());
  // The element is there but holds one setting, so the others in it, such as the attempts, must
  // fall back one by one.
  ASSERT_EQ(load.Load(u"<Timing><ConnectionTimeoutSeconds>10</ConnectionTimeoutSeconds></Timing>"), 1);
  CDevice& device = load.Device();
  EXPECT_TRUE(device.IsEnabled());
  EXPECT_FALSE(device.IsSimulated());
  EXPECT_EQ(std::u16string(device.GetModel()), u"PLC");
  EXPECT_EQ(device.GetConnectTimeout(), 10);
  EXPECT_EQ(device.GetAttempts(), 3);
  EXPECT_EQ(device.GetRequestTimeout(), 1000);
  EXPECT_EQ(device.GetAutoTagCreateAction(), AUTODB_OVERWRITE);
  EXPECT_EQ(device.GetAutoDemotionIntervalMS(), 10000);
  EXPECT_EQ(device.GetDriverNum(), 0);

  XmlLoad withoutTiming(DeviceDriver(0));
  ASSERT_EQ(withoutTiming.Load(u"<Timing><FailAfter>9</FailAfter></Timing>"), 1);
  EXPECT_EQ(withoutTiming.Device().GetAttempts(), 3) << "a driver without timing ignores the element";
}

TEST(DevicePersistenceXml, UnrecognisedTextsFailTheLoad) {
  // The fourth entry has a valid port but no address: once the encapsulation element is present,
  // the address is required. The others fail on a text or address that can't be read.
  const std::u16string bad[] = {
      u"<AutoTagGeneration><Startup>Sometimes</Startup></AutoTagGeneration>",
      u"<AutoTagGeneration><DuplicateTagAction>Maybe</DuplicateTagAction></AutoTagGeneration>",
      u"<EthernetEncapsulation><IP>1.2.3.4</IP><Protocol>IPX</Protocol></EthernetEncapsulation>",
      u"<EthernetEncapsulation><Port>5</Port></EthernetEncapsulation>",
      u"<EthernetEncapsulation><IP>1.2.3</IP></EthernetEncapsulation>",
  };
  for (const std::u16string& children : bad) {
    XmlLoad load(DeviceDriver());
    EXPECT_EQ(load.Load(children), 0) << std::string(children.begin(), children.end());
  }
}

TEST(DevicePersistenceXml, EncapsulationAddresses) {
  XmlLoad normalised(DeviceDriver());
  // The space before the address is dropped, and the missing port gives 2101.
  ASSERT_EQ(normalised.Load(u"<EthernetEncapsulation><IP> 10.0.0.1</IP></EthernetEncapsulation>"), 1);
  EXPECT_EQ(std::u16string(normalised.Device().GetEncapsulationIP()), u"10.0.0.1");
  EXPECT_EQ(normalised.Device().GetEncapsulationPort(), 2101);
  // The address of a device that was never given one reads back as saved.
  XmlLoad unset(DeviceDriver());
  ASSERT_EQ(unset.Load(u"<EthernetEncapsulation><IP>255.255.255.255</IP></EthernetEncapsulation>"), 1);
  XmlLoad invalid(DeviceDriver());
  EXPECT_EQ(invalid.Load(u"<EthernetEncapsulation><IP>300.1.1.1</IP></EthernetEncapsulation>"), 0);
  // One event, without the module load that is logged when the driver is asked about an ID.
  ASSERT_EQ(invalid.fixture.server.EventTexts().size(), 1u);
  EXPECT_NE(invalid.fixture.server.EventTexts()[0].find(u"'300.1.1.1'"), std::u16string::npos);
}

TEST(DevicePersistenceXml, RoundTripWithEveryElement) {
  ChannelOnDriver fixture(DeviceDriver());
  IdCheckingChannel channel;
  channel.SetDriver(&fixture.driver.Driver());
  _tagCOMPARAMS params;
  // The current parameters are read first so that the port is all that changes. `target` below
  // doesn't get this port, so its encapsulation settings have to come from the document.
  channel.GetCommParams(params);
  params.nPort = kPortEncapsulation;
  channel.SetCommParams(params);
  CDevice* saved = fixture.NewDevice(u"Pump");
  Configure(*saved);
  // Replaces the hexadecimal format of Configure, so ID 17 must be written as 2*8+1, "21", and
  // read back as 17.
  saved->SetIdFormat(CModelInfo::IDFORMAT_OCTAL);
  channel.GetDeviceTable()->AddDevice(saved, false, nullptr, nullptr);

  TempXml document;
  ASSERT_TRUE(document.Write(u"Channel", [&](CXmlFile& xml, void* root) {
    return channel.GetDeviceTable()->Save(&xml, root, nullptr, u"DeviceList", u"Device") == 1;
  }));
  EXPECT_NE(document.Text().find("<ID Format=\"Octal\">21</ID>"), std::string::npos) << document.Text();
  EXPECT_NE(document.Text().find("<record_fixture:Model>RTU</record_fixture:Model>"), std::string::npos)
      << document.Text();

  IdCheckingChannel target;
  target.SetDriver(&fixture.driver.Driver());
  CXmlFile in;
  // The model is saved under the driver's prefix, so the reader needs that namespace before
  // OpenRoot.
  in.AddNamespace(kDriverNamespace);
  ASSERT_EQ(target.GetDeviceTable()->Load(&in, document.OpenRoot(in), nullptr, u"DeviceList", u"Device"), 1);
  ExpectSameSettings(*target.GetDeviceTable()->GetDevice(0), *saved);
}

}  // namespace
}  // namespace nx::model::records_test
