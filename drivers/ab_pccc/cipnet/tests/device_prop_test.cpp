// The device settings: the project files of each model family, old binary records, the XML
// reader's cases, the locked settings, the summary and the statistics of a device.
#include "drivers/ab_pccc/cipnet/settings/device_prop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/strings.h"
#include "drivers/ab_pccc/cipnet/tests/test_registry_values.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"
#include "platform/win/clock.h"

namespace nx::cipnet {
namespace {

using kit::test::LoadDeviceXml;
using kit::test::ModelDevice;
using testing::SeededRegistry;
using testing::TestServices;

// Has the shape the settings checker expects of a factory. The owner must outlive the returned
// settings: its model and its references decide what they accept.
std::unique_ptr<CLogixDeviceProp> Make(CTableObj* owner) {
  return std::make_unique<CLogixDeviceProp>(owner, nullptr, TestServices());
}

pccc::SlcSlotTable SlotsWith(std::initializer_list<std::pair<int, pccc::SlcSlot>> filled) {
  pccc::SlcSlotTable slots{};
  // Slots are numbered from 1 and stored from index 0, so slot 4 lands at index 3. A slot of 0
  // would wrap to a huge index; callers pass 1 or more. Slots not named keep the empty value.
  for (const auto& [slot, value] : filled) slots[static_cast<std::size_t>(slot - 1)] = value;
  return slots;
}

// Moves the settings to values a new record does not have, so a field lost in saving, loading or
// copying shows up as a difference. The project file cases and the copy test share it.
void Change(CLogixDeviceProp& p) {
  p.SetLogixPort(2222);
  p.SetGatewayPort(2223);
  p.SetInactivityWatchdog(64);
  p.SetArrayBlockSize(960);
  p.SetDefaultDataType(DATATYPE_DWORD);
  p.SetPerformanceStatisticsEnabled(true);
  p.SetProtocolType(kPhysicalBlocking);
  p.SetImportMethod(kImportFromFile);
  p.SetImportFileName(u"/projects/line 4.L5K");
  p.SetArrayElementCountLimit(500);
  p.SetArrayLimitImposed(true);
  p.SetDisplayDescriptions(false);
  p.SetLimitNameLength(true);
  p.SetTagHierarchy(kCondensed);
  p.SetRequestSize(128);
  p.SetBlockWriteFunctionFiles(true);
  // Slot 3 is left out on purpose of the list, so the table has a gap between filled slots. The
  // three numbers of a slot are module, input words and output words.
  p.SetSlotTable(SlotsWith({{1, {39, 4, 0}}, {2, {pccc::kGenericModule, 3, 5}}, {4, {0, 1, 0}}}));
}

TEST(CipnetDeviceProp, ProjectFilesOfEachFamily) {
  SeededRegistry registry{};
  // The XML of a family holds that family's settings alone (and a limit that is not imposed
  // as 0), so the record is compared only after loading the record.
  constexpr auto kSome = kit::test::XmlHolds::Some;
  // Make builds the settings for a model and Change alters them. The flag is true exactly in the
  // rows named "changed".
  kit::test::CheckModelCases<CLogixDeviceProp>(
      NX_SETTINGS_FILES,
      {
          {"controllogix_new", u"ControlLogix 5500", false, kSome},
          {"controllogix_changed", u"ControlLogix 5500", true, kSome},
          {"dh_plus_plc5_changed", u"DH+ Gateway: PLC-5", true, kSome},
          {"eni_slc_modular_changed", u"ENI: SLC 500 Modular I/O", true, kSome},
          {"micrologix_1400_changed", u"MicroLogix 1400", true, kSome},
      },
      Make, Change);
}

// A record of an older version with the fields it holds: the reserved word and the version,
// then the default settings, with the array block size and the request size given.
std::vector<BYTE> OldRecord(WORD version, std::uint32_t blockSize, std::uint32_t requestSize) {
  std::vector<BYTE> bytes;
  // Low byte first, whatever the byte order of the machine: 44818 is 0xAF12 and is stored as 12
  // AF.
  const auto u16 = [&](unsigned v) {
    bytes.push_back(static_cast<BYTE>(v));
    bytes.push_back(static_cast<BYTE>(v >> 8));
  };
  const auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  // Sizes and limits take two bytes before version 2 and four from then on. Writing one with the
  // wrong width would shift the fields after it.
  const auto sized = [&](std::uint32_t v) { version < 2 ? u16(v) : u32(v); };
  u16(0);
  u16(version);
  u16(44818);
  // Version 0 has no block size at all, so the loader has to supply one.
  if (version >= 1) sized(blockSize);
  u32(kTransportTcp);
  u32(DATATYPE_FLOAT);
  // The number of characters in the name that follows, five for *.l5k. The name has no terminator,
  // so count and text must change together.
  u32(5);
  for (const char16_t c : std::u16string_view(u"*.l5k")) u16(c);
  sized(2000);
  // Records before version 2 hold zero here, yet the test expects descriptions to be shown after
  // loading them, so the flag of those versions must not be taken as the setting.
  u32(version < 2 ? 0 : kDisplayDescriptions);
  if (version >= 3) {
    u32(requestSize);
    // From version 3 the request size is followed by 90 bytes of 0xFF, which must load as an empty
    // slot table.
    bytes.insert(bytes.end(), 90, 0xFF);
  }
  // Earlier versions stop before the import method and the protocol. The test expects the same two
  // values for them from the defaults.
  if (version >= 5) {
    u32(kImportFromDevice);
    u32(kPhysicalNonBlocking);
  }
  return bytes;
}

std::vector<BYTE> Saved(CLogixDeviceProp& prop) {
  CMemFile file;
  // Comparing these bytes compares the saved fields at once, including ones for which a test has
  // no getter call.
  prop.Save(&file);
  return file.Detach();
}

TEST(CipnetDeviceProp, OldRecordsLoadWithTheirDefaultsAndSaveAsVersion10) {
  // Old records hold no tag hierarchy, so the value comes from the registry. It is seeded to
  // condensed so that a fixed default would fail the check.
  SeededRegistry registry{{kRegistryTagHierarchy, kCondensed}};
  ModelDevice device(u"ControlLogix 5500");
  struct Case {
    const char* name;
    std::vector<BYTE> record;
    int requestSize;
    int blockSize;
    bool limitNames;
  };
  // Missing or unusable sizes fall back: a block size of 0 or 5000 becomes 120, and a record
  // without a request size gets 232. A request size of 236 is brought down to 232 in version 5 but
  // kept in version 6. Names are limited in the rows up to version 3 and not in those from version
  // 5.
  const Case cases[] = {
      {"version 0", OldRecord(0, 0, 0), 232, 120, true},
      {"version 1, a block size of none", OldRecord(1, 0, 0), 232, 120, true},
      {"version 3, a block size beyond the largest", OldRecord(3, 5000, 64), 64, 120, true},
      {"version 5", OldRecord(5, 240, 236), 232, 240, false},
      {"version 6", OldRecord(6, 100, 236), 236, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto prop = Make(&device);
    std::vector<BYTE> bytes = c.record;
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    ASSERT_EQ(prop->Load(&file), 1);
    // Load must end exactly at the end of the record. Stopping early or late would misplace
    // whatever follows it in a project file.
    EXPECT_EQ(file.GetPosition(), bytes.size());
    EXPECT_EQ(prop->GetRequestSize(), c.requestSize);
    EXPECT_EQ(prop->GetArrayBlockSize(), c.blockSize);
    EXPECT_EQ(prop->GetLimitNameLength(), c.limitNames);
    EXPECT_EQ(prop->GetGatewayPort(), 44818);
    EXPECT_EQ(prop->GetInactivityWatchdog(), 32);
    EXPECT_TRUE(prop->GetDisplayDescriptions());
    EXPECT_FALSE(prop->IsArrayLimitImposed());
    EXPECT_EQ(prop->GetImportMethod(), kImportFromDevice);
    EXPECT_EQ(prop->GetProtocolType(), kPhysicalNonBlocking);
    EXPECT_EQ(prop->GetTagHierarchy(), kCondensed) << "from the registry";
    EXPECT_EQ(prop->GetSlotTable(), pccc::SlcSlotTable{});
    // Saved again, it is the version 10 record of the same settings.
    std::vector<BYTE> saved = Saved(*prop);
    // Byte 2 is the low byte of the version word, after the reserved word.
    EXPECT_EQ(saved[2], 10);
    auto again = Make(&device);
    CMemFile savedFile(saved.data(), static_cast<UINT>(saved.size()));
    again->Load(&savedFile);
    // Loading the new record and saving it again must reproduce it byte for byte, so upgrading an
    // old project settles after one save.
    EXPECT_EQ(Saved(*again), saved);
  }
  // A file name whose count no file string can have fails the load.
  std::vector<BYTE> bytes = OldRecord(6, 120, 232);
  // Overwriting the version makes the loader read the same bytes by the version 10 layout, in
  // which byte 26 belongs to the count of the file name.
  bytes[2] = 10;
  bytes[26] = 0x01;
  auto prop = Make(&device);
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  // A broken binary record is reported by a thrown int, whereas the XML loader below returns
  // false.
  EXPECT_THROW(prop->Load(&file), int);
}

TEST(CipnetDeviceProp, LogixXmlCases) {
  SeededRegistry registry{};
  ModelDevice device(u"CompactLogix 5300");
  struct Case {
    const char16_t* body;
    int blockSize;
    int protocol;
    int hierarchy;
    int type;
    int limit;
    bool imposed;
  };
  // A missing, zero or too large block size gives 120, while 100 is kept. Protocol names match
  // without regard to case, so "physical BLOCKING" is 2, but the partial "Physical" falls back to
  // 1. An unknown type such as "Quad" gives DATATYPE_DEFAULT, unlike a missing element, which
  // gives float. LimitArraySize both stores the limit and switches it: 75 is imposed, 0 is not.
  const Case cases[] = {
      {u"<Logix/>", 120, 1, 1, DATATYPE_FLOAT, 2000, false},
      {u"<Logix><Communications><ArrayBlockSize>100</ArrayBlockSize></Communications></Logix>", 100, 1, 1, 8, 2000,
       false},
      {u"<Logix><Communications><ArrayBlockSize>0</ArrayBlockSize></Communications></Logix>", 120, 1, 1, 8, 2000,
       false},
      {u"<Logix><Communications><ArrayBlockSize>5000</ArrayBlockSize></Communications></Logix>", 120, 1, 1, 8, 2000,
       false},
      {u"<Logix><Options><Protocol>physical BLOCKING</Protocol><DefaultDataType>word</DefaultDataType></Options>"
       u"<Database><ImportDevice><TagHierarchy>condensed</TagHierarchy><LimitArraySize>0</LimitArraySize>"
       u"</ImportDevice></Database></Logix>",
       120, 2, 0, DATATYPE_WORD, 0, false},
      {u"<Logix><Options><Protocol>Physical</Protocol><DefaultDataType>Quad</DefaultDataType></Options>"
       u"<Database><ImportFile><TagHierarchy></TagHierarchy><LimitArraySize>75</LimitArraySize></ImportFile>"
       u"</Database></Logix>",
       120, 1, 1, DATATYPE_DEFAULT, 75, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(nx::text::Utf16ToUtf8(c.body));
    auto prop = Make(&device);
    LoadDeviceXml(*prop, c.body);
    EXPECT_EQ(prop->GetArrayBlockSize(), c.blockSize);
    EXPECT_EQ(prop->GetProtocolType(), c.protocol);
    EXPECT_EQ(prop->GetTagHierarchy(), c.hierarchy);
    EXPECT_EQ(prop->GetDefaultDataType(), c.type);
    EXPECT_EQ(prop->GetArrayElementCountLimit(), c.limit);
    EXPECT_EQ(prop->IsArrayLimitImposed(), c.imposed);
  }
  auto prop = Make(&device);
  CXmlFile xml;
  // The element of another family does not count: a Gateway element alone makes the load of a
  // Logix model fail.
  ASSERT_TRUE(xml.OpenFragment(u"<Device><Gateway/></Device>"));
  EXPECT_FALSE(prop->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr))
      << "a Logix device needs its Logix element";
}

TEST(CipnetDeviceProp, SlcModuleListCases) {
  SeededRegistry registry{};
  ModelDevice device(u"DH+ Gateway: SLC 5/04");
  // Wraps the given modules in a gateway device and returns the load result with the slot table,
  // so the same helper serves accepted and refused lists.
  const auto load = [&](const char16_t* modules) {
    auto prop = Make(&device);
    CXmlFile xml;
    const std::u16string text =
        std::u16string(u"<Device><Gateway><SLCModuleList>") + modules + u"</SLCModuleList></Gateway></Device>";
    EXPECT_TRUE(xml.OpenFragment(text.c_str()));
    const bool loaded = prop->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr);
    return std::make_pair(loaded, prop->GetSlotTable());
  };
  // The description is generated rather than typed, so the test follows the text the driver itself
  // uses for a generic module with 2 input and 3 output words.
  const std::u16string generic = strings::kSlcTexts.GenericModule(2, 3);
  const auto [ok, slots] = load((u"<SLCModule><Slot>1</Slot><InputWords>9</InputWords><OutputWords>9</OutputWords>"
                                 u"<Description>1746-ni4 4 ch analog input</Description></SLCModule>"
                                 u"<SLCModule><Slot>3</Slot><InputWords>2</InputWords><OutputWords>3</OutputWords>"
                                 u"<Description>" +
                                 generic +
                                 u"</Description></SLCModule>"
                                 u"<SLCModule><Slot>3</Slot><InputWords>6</InputWords><OutputWords>7</OutputWords>"
                                 u"</SLCModule>")
                                    .c_str());
  EXPECT_TRUE(ok);
  // The description is in lower case and still finds the catalogue module, whose 4 input and 0
  // output words replace the stored 9 and 9.
  EXPECT_EQ(slots[0], (pccc::SlcSlot{39, 4, 0})) << "a catalogue name beats the stored counts";
  EXPECT_EQ(slots[1], pccc::SlcSlot{});
  // The second entry for slot 3 has no description, so it counts as a generic module with its
  // stored counts, 6 and 7.
  EXPECT_EQ(slots[2], (pccc::SlcSlot{pccc::kGenericModule, 6, 7})) << "the later module of a slot stays";
  EXPECT_EQ(strings::kSlcTexts.FindModule(generic), pccc::kGenericModule);
  // Slot 31 is out of range and fails the whole load, as does a module without a slot below.
  // Neither is skipped.
  EXPECT_FALSE(load(u"<SLCModule><Slot>31</Slot></SLCModule>").first);
  EXPECT_FALSE(load(u"<SLCModule><InputWords>1</InputWords></SLCModule>").first);
}

TEST(CipnetDeviceProp, LockedSettingsWhileInUse) {
  SeededRegistry registry{};
  ModelDevice device(u"ControlLogix 5500");
  auto prop = Make(&device);
  // Clears the flag first, so that the later check sees only what the refused setters did.
  prop->SetModified(false);
  // A reference marks the device as in use. From here the locked setters leave their value
  // unchanged and raise no error.
  device.AddRef();
  prop->SetInactivityWatchdog(64);
  prop->SetArrayBlockSize(240);
  prop->SetRequestSize(64);
  prop->SetSlotTable(SlotsWith({{1, {0, 1, 0}}}));
  EXPECT_EQ(prop->GetInactivityWatchdog(), 32);
  EXPECT_EQ(prop->GetArrayBlockSize(), 120);
  EXPECT_EQ(prop->GetRequestSize(), 232);
  EXPECT_EQ(prop->GetSlotTable(), pccc::SlcSlotTable{});
  // A refused change must not mark the project as modified. This is checked before the port is
  // set, which is a real change.
  EXPECT_FALSE(prop->IsModified());
  prop->SetLogixPort(1234);
  EXPECT_EQ(prop->GetLogixPort(), 1234) << "the port may change";
  // Dropping the reference unlocks the settings again; the same call that was ignored above now
  // takes effect.
  device.Release();
  prop->SetInactivityWatchdog(64);
  EXPECT_EQ(prop->GetInactivityWatchdog(), 64);
}

TEST(CipnetDeviceProp, DerivedValuesCopyAndRegistry) {
  // The registry is seeded before the settings are made because the constructor takes its default
  // protocol and hierarchy from there.
  SeededRegistry registry{{kRegistryDefaultProtocolType, kSymbolic}, {kRegistryTagHierarchy, kCondensed}};
  ModelDevice device(u"ControlLogix 5500");
  auto prop = Make(&device);
  EXPECT_EQ(prop->GetProtocolType(), kSymbolic);
  EXPECT_EQ(prop->GetTagHierarchy(), kCondensed);
  // The watchdog is in seconds and the RPI in microseconds. The default 32 s over 2 s is 16, which
  // is 4 << 2, so the code is 2.
  EXPECT_EQ(prop->GetTimeoutMultiplierCode(2'000'000), 2);
  prop->SetInactivityWatchdog(8);
  // 8 s over 8 s is a multiple of 1, below the smallest one, 4, and gives code 0.
  EXPECT_EQ(prop->GetTimeoutMultiplierCode(8'000'000), 0);
  // 128 s over 1 ms is 128,000, far above the largest multiple, 512. The result is 0 and not the
  // highest code, 7, which the next line reaches with exactly 512.
  EXPECT_EQ(TimeoutMultiplierCode(128, 1000), 0);
  EXPECT_EQ(TimeoutMultiplierCode(512, 1'000'000), 7);
  EXPECT_EQ(prop->GetMaxNameLength(), 256);
  prop->SetProtocolType(kPhysicalNonBlocking);
  // Choosing the non-blocking physical protocol asks for an upload; switching to the blocking one
  // withdraws the request.
  EXPECT_TRUE(prop->IsUploadRequested());
  prop->SetProtocolType(kPhysicalBlocking);
  EXPECT_FALSE(prop->IsUploadRequested());
  prop->SetTagHierarchy(kExpanded);
  // Setting the hierarchy also writes it to the registry at once, where it becomes the default for
  // later records. The seeded registry keeps this away from the machine's own values.
  EXPECT_EQ(testing::RegistryValues()[kRegistryTagHierarchy], static_cast<DWORD>(kExpanded));

  Change(*prop);
  ModelDevice other(u"ControlLogix 5500");
  auto copy = Make(&other);
  copy->CopyFrom(*prop);
  // Equal saved bytes show that the copy took over the stored settings, although the two belong to
  // different devices.
  EXPECT_EQ(Saved(*copy), Saved(*prop));
  EXPECT_EQ(copy->GetImportFileName(), CString(u"/projects/line 4.L5K"));
  EXPECT_FALSE(copy->IsUploadRequested());
  // Change limits the name length, which lowers the maximum from 256 to 31 characters.
  EXPECT_EQ(copy->GetMaxNameLength(), 31);
  // Both lookups walk the copied slot table, where slot 1 has 4 input words and slot 2 has 3.
  EXPECT_EQ(copy->FindSlotForWord(4, true).slot, 2);
  EXPECT_EQ(copy->FindSlotForWord(3, true).offset, 3);
}

// The counter of shortened generated names lives with the record: loading settings into it
// keeps it, and it is neither saved nor copied.
TEST(CipnetDeviceProp, TheRenameCounterStaysWithItsRecord) {
  SeededRegistry registry{};
  ModelDevice device(u"ControlLogix 5500");
  auto prop = Make(&device);
  auto fresh = Make(&device);
  EXPECT_EQ(prop->RenameSequence(), 0u);
  // The counter is returned by reference, so the assignment writes into the record itself.
  prop->RenameSequence() = 7;
  // The two records differ only in the counter, so equal bytes show that it is not stored.
  EXPECT_EQ(Saved(*prop), Saved(*fresh));
  LoadDeviceXml(*prop,
                u"<Logix><Database><ImportFile><LimitNameLength>true</LimitNameLength></ImportFile>"
                u"</Database></Logix>");
  EXPECT_EQ(prop->RenameSequence(), 7u);
  fresh->CopyFrom(*prop);
  // The copied name limit proves that CopyFrom did its work, so the zero counter below is a
  // deliberate exception and not the sign of an empty copy.
  EXPECT_EQ(fresh->GetMaxNameLength(), 31);
  EXPECT_EQ(fresh->RenameSequence(), 0u);
}

TEST(CipnetDeviceProp, StatisticsOnlyWhileEnabled) {
  SeededRegistry registry{};
  nx::win::SimulatedTick tick(5000);
  // Declared after the tick it refers to, so it is destroyed first and the clock never points to a
  // dead object.
  nx::win::ScopedTickSource source(tick);
  ModelDevice device(u"ControlLogix 5500");
  auto prop = Make(&device);
  prop->StartStatistics(5000);
  // Counted while statistics are off and therefore dropped; the total of 5 further down would be 6
  // if it had been kept.
  prop->CountRead(ReadKind::SymbolicDevice);
  EXPECT_EQ(*prop->ReadStatistic(kStatTagsRead), 0.0) << "statistics are off";
  prop->SetPerformanceStatisticsEnabled(true);
  prop->StartStatistics(5000);
  // The simulated clock makes the average exact: 5 reads over 2500 ms are 2.0 a second.
  tick.Advance(2500);
  // The elapsed time is brought up to date explicitly; moving the clock alone does not do it.
  prop->UpdateStatisticsTime();
  for (int i = 0; i < 5; ++i) prop->CountRead(ReadKind::SymbolicDevice);
  EXPECT_EQ(*prop->ReadStatistic(kStatAvgTagsRead), 2.0);
  EXPECT_EQ(*prop->ReadStatistic(kStatReset), 0.0);
  // Writing false to the reset item leaves the counts alone. Only true clears them, along with the
  // elapsed time.
  prop->WriteStatisticReset(false);
  EXPECT_EQ(*prop->ReadStatistic(kStatTagsRead), 5.0);
  prop->WriteStatisticReset(true);
  EXPECT_EQ(*prop->ReadStatistic(kStatTagsRead), 0.0);
  EXPECT_EQ(*prop->ReadStatistic(kStatElapsed), 0.0);
  EXPECT_TRUE(DriverStatistics().Started());
  // The driver-wide statistics were started as a side effect and outlive this test's objects, so
  // they are cleared to keep later tests in the process independent.
  DriverStatistics().Clear();
}

}  // namespace
}  // namespace nx::cipnet
