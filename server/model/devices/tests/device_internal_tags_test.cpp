// The device's internal tags: which exist for which driver, their first values, and the
// checks of a client's write to each.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/contract/device.h"
#include "common/contract/tag_group.h"
#include "platform/registry/registry.h"
#include "platform/sync/message_queue.h"
#include "platform/win/clock.h"
#include "server/model/devices/simulated_tag_access.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/record_texts.h"
#include "server/model/records/tests/record_test_support.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/tag_table.h"

namespace nx::model::records_test {
namespace {

// The device ID tag has no flag in this set. It depends on a model that allows more than one
// device, which the default of 4 in DriverWith provides, so both together give a device with all
// the tags tested here.
constexpr DWORD kAllDeviceFlags = kDriverFlagConnectTimeout | kDriverFlagTiming | kDriverFlagAutoTagGeneration |
                                  kDriverFlagEncapsulation | kDriverFlagInterRequestDelay | kDriverFlagAutoDemotion;

// Gives the driver one model, "PLC", the name DeviceOnChannel later passes to SetModel. With
// maxDevices at 1 the device gets no ID tag, from 2 on it does. idType decides whether IDs are
// numbers or texts.
DriverSpec DriverWith(DWORD flags, int maxDevices = 4, CModelInfo::E_IDTYPE idType = CModelInfo::IDTYPE_NUMERIC) {
  DriverSpec spec;
  spec.flags = flags;
  spec.models.push_back(Model(u"PLC", maxDevices, idType));
  return spec;
}

// Collects into a set, so the order of the tag table plays no part in a comparison, and two tags
// of one name would count once.
std::set<std::u16string> TagNames(CDevice& device) {
  std::set<std::u16string> names;
  CTagTable* tags = device.GetInternalTagGroup()->GetTagTable();
  for (int index = 0; index < tags->GetCount(); ++index) names.insert(tags->GetAt(index)->GetName());
  return names;
}

// Takes the names from the same message texts by ID, so the expected sets stay right when the
// wording of a tag name changes.
std::set<std::u16string> NamesOf(std::initializer_list<UINT> ids) {
  std::set<std::u16string> names;
  for (UINT id : ids) names.insert(Message(id));
  return names;
}

// Lays the value out lowest byte first, as REG_DWORD data is stored. Dword(0x100) gives 0, 1, 0,
// 0.
std::vector<BYTE> Dword(DWORD value) {
  return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
          static_cast<BYTE>(value >> 24)};
}

// A device "Channel1.Device1" on a serial channel of the driver, on the channel's port.
class DeviceOnChannel {
 public:
  // The parameters are read before they are written back, so only the port differs from the
  // channel's own defaults. The modified mark is cleared last because naming the device and
  // setting its model may set it, and the tests must see only what their own write does. The
  // device is handed to the table and is not deleted by this class.
  DeviceOnChannel(FixtureDriver& driver, LONG port) {
    channel.SetName(u"Channel1");
    channel.SetDriver(&driver.Driver());
    _tagCOMPARAMS params;
    channel.GetCommParams(params);
    params.nPort = port;
    channel.SetCommParams(params);
    device = new CDevice(&driver.Driver());
    device->SetName(u"Device1");
    devices.Add(device);
    device->SetModel(u"PLC");
    device->SetModified(false);
  }

  // Looks the tag up by its message ID on each call. Tests compare the result with nullptr where a
  // missing tag has to be told from a refused write.
  CInternalTag* Tag(UINT nameId) { return FindInternalTag(device->GetInternalTagGroup(), nameId); }
  // Returns 1 for an accepted write and 0 for a refused one. A missing tag would also come out as
  // 0, because WriteInternalTag refuses a null tag.
  int Write(UINT nameId, const VARIANT& value) { return device->WriteInternalTag(Tag(nameId), value); }

  IdCheckingChannel channel;
  // Must stay below channel: members are built in the order of declaration, and this table is
  // built on the channel. It is also destroyed first.
  TestDeviceTable devices{channel};
  CDevice* device;
};

class DeviceInternalTags : public ::testing::Test {
 protected:
  // Declared before server, so the sandbox is set up before the server object is built and is
  // still there when that object is destroyed.
  RegistrySandbox registry;
  TestServer server;
};

// One device per channel and no flags, so not even the ID tag appears. These four names are the
// base to which the next test adds the extras of each feature.
TEST_F(DeviceInternalTags, DriverWithoutFeaturesGivesFourTags) {
  FixtureDriver driver(DriverWith(0, 1));
  CDevice device(&driver.Driver());
  EXPECT_EQ(TagNames(device), NamesOf({kTagError, kTagNoError, kTagEnabled, kTagSimulated}));
}

// Switches on one feature at a time, so a tag tied to the wrong flag shows up in the case that
// names it.
TEST_F(DeviceInternalTags, FlagsDecideWhichTagsExist) {
  struct Case {
    const char* name;
    DWORD flags;
    int maxDevices;
    std::set<std::u16string> extra;
  };
  // The bit 12 case pins the number behind kDriverFlagAutoTagGeneration, not just its name.
  // Encapsulation brings the connect timeout tag along without the connect timeout flag, so that
  // tag has two ways to exist. The several-devices case sets no flag and differs from the base
  // only by a maximum of 2.
  const Case cases[] = {
      {"generation", kDriverFlagAutoTagGeneration, 1, NamesOf({kTagGenerateTags})},
      {"generation by bit 12", 1u << 12, 1, NamesOf({kTagGenerateTags})},
      {"several devices", 0, 2, NamesOf({kTagDeviceId})},
      {"timing", kDriverFlagTiming, 1, NamesOf({kTagRequestTimeout, kTagAttempts})},
      {"connect timeout", kDriverFlagConnectTimeout, 1, NamesOf({kTagConnectTimeout})},
      {"inter-request delay", kDriverFlagInterRequestDelay, 1, NamesOf({kTagInterRequestDelay})},
      {"encapsulation", kDriverFlagEncapsulation, 1,
       NamesOf({kTagConnectTimeout, kTagEncapsulationIP, kTagEncapsulationPort, kTagEncapsulationProtocol})},
      {"auto-demotion", kDriverFlagAutoDemotion, 1,
       NamesOf({kTagAutoDemotionEnabled, kTagDemoteAfter, kTagDemoteFor, kTagDiscardWrites, kTagDemoted})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureDriver driver(DriverWith(c.flags, c.maxDevices));
    CDevice device(&driver.Driver());
    std::set<std::u16string> expected = NamesOf({kTagError, kTagNoError, kTagEnabled, kTagSimulated});
    expected.insert(c.extra.begin(), c.extra.end());
    // Compares whole sets, so an unexpected extra tag fails the case just as a missing one does.
    EXPECT_EQ(TagNames(device), expected);
  }
}

TEST_F(DeviceInternalTags, TagsStartWithTheSettingsAndDescribeTheirValues) {
  struct Row {
    UINT nameId;
    DATATYPE type;
    bool writable;
    std::u16string value;
    std::u16string description;
  };
  // A description with a dash gives the lowest and highest value, one with semicolons lists the
  // choices. WritesAreCheckedAsSpecified tries several of these limits: attempts are described as
  // 1-10, and there 10 is accepted while 0 and 11 are refused. A change to a range therefore has
  // to be made in both tables. The values are the defaults of a new device as text, with booleans
  // shown as 0 or 1.
  const Row rows[] = {
      {kTagError, DATATYPE_BOOLEAN, false, u"0", u""},
      {kTagNoError, DATATYPE_BOOLEAN, false, u"1", u""},
      {kTagEnabled, DATATYPE_BOOLEAN, true, u"1", u""},
      {kTagSimulated, DATATYPE_BOOLEAN, false, u"0", u""},
      {kTagGenerateTags, DATATYPE_BOOLEAN, true, u"0", u""},
      {kTagDeviceId, DATATYPE_STRING, true, u"0", Message(kTextDeviceIdDescription)},
      {kTagRequestTimeout, DATATYPE_LONG, true, u"1000", u"100-30000"},
      {kTagAttempts, DATATYPE_LONG, true, u"3", u"1-10"},
      {kTagConnectTimeout, DATATYPE_LONG, true, u"3", u"1-30"},
      {kTagInterRequestDelay, DATATYPE_LONG, true, u"0", u"0-300000"},
      {kTagEncapsulationIP, DATATYPE_STRING, true, u"255.255.255.255", Message(kTextIPAddressDescription)},
      {kTagEncapsulationPort, DATATYPE_LONG, true, u"2101", u"0-65535"},
      {kTagEncapsulationProtocol, DATATYPE_STRING, true, u"TCP/IP", u"UDP;TCP/IP"},
      {kTagAutoDemotionEnabled, DATATYPE_BOOLEAN, true, u"0", u"0;1"},
      {kTagDemoteAfter, DATATYPE_LONG, true, u"3", u"1-30"},
      {kTagDemoteFor, DATATYPE_LONG, true, u"10000", u"100-3600000"},
      {kTagDiscardWrites, DATATYPE_BOOLEAN, true, u"0", u"0;1"},
      {kTagDemoted, DATATYPE_BOOLEAN, false, u"0", u""},
  };
  FixtureDriver driver(DriverWith(kAllDeviceFlags));
  CDevice device(&driver.Driver());
  for (const Row& row : rows) {
    CInternalTag* tag = FindInternalTag(device.GetInternalTagGroup(), row.nameId);
    // Stops the test here, since the lines below dereference the tag. The name ID is streamed into
    // each check because the rows have no trace of their own.
    ASSERT_NE(tag, nullptr) << row.nameId;
    EXPECT_EQ(tag->GetRawDataType(), row.type) << row.nameId;
    EXPECT_EQ(tag->IsReadWrite(), row.writable) << row.nameId;
    EXPECT_TRUE(tag->IsInternal()) << row.nameId;
    EXPECT_EQ(std::u16string(tag->GetAddress()), u"") << row.nameId;
    EXPECT_EQ(TextOf(tag->GetValue()), row.value) << row.nameId;
    EXPECT_EQ(std::u16string(tag->GetDescription()), row.description) << row.nameId;
  }
}

// With a text model the tag shows the ID as it was given, space included, and not a number.
TEST_F(DeviceInternalTags, DeviceIdTagOfATextModelShowsTheText) {
  FixtureDriver driver(DriverWith(0, 4, CModelInfo::IDTYPE_STRING));
  CDevice device(&driver.Driver());
  device.SetId(u"Station 4");
  EXPECT_EQ(TextOf(FindInternalTag(device.GetInternalTagGroup(), kTagDeviceId)->GetValue()), u"Station 4");
}

// A client's writes, each on a fresh device of a serial channel on the port given.
TEST_F(DeviceInternalTags, WritesAreCheckedAsSpecified) {
  // demotion is the state of auto-demotion before the write, because the demotion settings can be
  // written only while it is on. stored is filled for the accepted cases alone. tagText of a
  // refused write is the default, since each case starts with a new device.
  struct Case {
    const char* name;
    LONG port;
    bool demotion;
    UINT nameId;
    CValue value;
    int result;
    std::function<bool(CDevice&)> stored;  // on acceptance
    std::u16string tagText;                // the tag after the write
  };
  const Case cases[] = {
      {"attempts 10", 1, false, kTagAttempts, LongValue(10), 1, [](CDevice& d) { return d.GetAttempts() == 10; },
       u"10"},
      {"attempts 11", 1, false, kTagAttempts, LongValue(11), 0, nullptr, u"3"},
      {"attempts 0", 1, false, kTagAttempts, LongValue(0), 0, nullptr, u"3"},
      {"request timeout 30000", 1, false, kTagRequestTimeout, LongValue(30000), 1,
       [](CDevice& d) { return d.GetRequestTimeout() == 30000; }, u"30000"},
      {"request timeout 99", 1, false, kTagRequestTimeout, LongValue(99), 0, nullptr, u"1000"},
      {"inter-request delay", 1, false, kTagInterRequestDelay, LongValue(300000), 1,
       [](CDevice& d) { return d.GetInterRequestDelayMS() == 300000; }, u"300000"},
      {"inter-request delay -1", 1, false, kTagInterRequestDelay, LongValue(-1), 0, nullptr, u"0"},
      {"connect timeout on Ethernet", kPortEncapsulation, false, kTagConnectTimeout, LongValue(30), 1,
       [](CDevice& d) { return d.GetConnectTimeout() == 30; }, u"30"},
      {"connect timeout 31", kPortEncapsulation, false, kTagConnectTimeout, LongValue(31), 0, nullptr, u"3"},
      {"connect timeout off Ethernet", 1, false, kTagConnectTimeout, LongValue(5), 0, nullptr, u"3"},
      {"current connect timeout off Ethernet", 1, false, kTagConnectTimeout, LongValue(3), 0, nullptr, u"3"},
      {"encapsulation address", kPortEncapsulation, false, kTagEncapsulationIP, TextValue(u"010.0.0.1"), 1,
       [](CDevice& d) { return std::u16string(d.GetEncapsulationIP()) == u"10.0.0.1"; }, u"10.0.0.1"},
      {"bad encapsulation address", kPortEncapsulation, false, kTagEncapsulationIP, TextValue(u"10.0.0"), 0, nullptr,
       u"255.255.255.255"},
      {"encapsulation address off encapsulation", 1, false, kTagEncapsulationIP, TextValue(u"10.0.0.1"), 0, nullptr,
       u"255.255.255.255"},
      {"encapsulation port 65535", kPortUnsolicitedEncapsulation, false, kTagEncapsulationPort, LongValue(65535), 1,
       [](CDevice& d) { return d.GetEncapsulationPort() == 65535; }, u"65535"},
      {"encapsulation port 65536", kPortEncapsulation, false, kTagEncapsulationPort, LongValue(65536), 0, nullptr,
       u"2101"},
      {"protocol udp", kPortEncapsulation, false, kTagEncapsulationProtocol, TextValue(u"udp"), 1,
       [](CDevice& d) { return d.GetEncapsulationProtocol() == ETHERNET_PROTOCOL_UDP; }, u"UDP"},
      {"protocol TCP", kPortEncapsulation, false, kTagEncapsulationProtocol, TextValue(u"TCP"), 0, nullptr, u"TCP/IP"},
      {"demote after 31", 1, true, kTagDemoteAfter, LongValue(31), 0, nullptr, u"3"},
      {"demote after 30", 1, true, kTagDemoteAfter, LongValue(30), 1,
       [](CDevice& d) { return d.GetAutoDemotionCount() == 30; }, u"30"},
      {"demote after while off", 1, false, kTagDemoteAfter, LongValue(5), 0, nullptr, u"3"},
      {"demote for 99", 1, true, kTagDemoteFor, LongValue(99), 0, nullptr, u"10000"},
      {"demote for 3600000", 1, true, kTagDemoteFor, LongValue(3600000), 1,
       [](CDevice& d) { return d.GetAutoDemotionIntervalMS() == 3600000; }, u"3600000"},
      {"discard writes", 1, true, kTagDiscardWrites, BoolValue(true), 1,
       [](CDevice& d) { return d.GetAutoDemotionDiscardWrites(); }, u"1"},
      {"discard writes while off", 1, false, kTagDiscardWrites, BoolValue(true), 0, nullptr, u"0"},
      {"error tag", 1, false, kTagError, BoolValue(true), 0, nullptr, u"0"},
      {"no-error tag", 1, false, kTagNoError, BoolValue(false), 0, nullptr, u"1"},
      {"demoted tag", 1, true, kTagDemoted, BoolValue(true), 0, nullptr, u"0"},
      {"simulated tag, read only", 1, false, kTagSimulated, BoolValue(true), 0, nullptr, u"0"},
  };
  FixtureDriver driver(DriverWith(kAllDeviceFlags));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceOnChannel on(driver, c.port);
    on.device->SetAutoDemotionEnabled(c.demotion);
    // Switching auto-demotion on marks the device modified. Without clearing the mark again, a
    // refused write with demotion on would fail the check below.
    on.device->SetModified(false);
    ASSERT_NE(on.Tag(c.nameId), nullptr);
    EXPECT_EQ(on.Write(c.nameId, c.value), c.result);
    // Only here may stored be called: in the refused cases it is empty, and calling an empty
    // std::function throws. Each accepted case writes something other than the default, so the
    // device must be modified afterwards.
    if (c.result == 1) {
      EXPECT_TRUE(c.stored(*on.device));
      EXPECT_TRUE(on.device->IsModified());
    } else {
      EXPECT_FALSE(on.device->IsModified());
    }
    // Read back after the write in both outcomes: an accepted value appears in its stored form,
    // such as UDP for udp, and a refused one leaves no trace in the tag.
    EXPECT_EQ(TextOf(on.Tag(c.nameId)->GetValue()), c.tagText);
  }
}

TEST_F(DeviceInternalTags, ProtocolTextIsTakenWithoutCase) {
  FixtureDriver driver(DriverWith(kAllDeviceFlags));
  DeviceOnChannel on(driver, kPortEncapsulation);
  // TCP/IP is the default, so the device is moved to UDP first. Otherwise the write below would
  // find nothing to change and prove nothing.
  on.device->SetEncapsulationProtocol(ETHERNET_PROTOCOL_UDP);
  EXPECT_EQ(on.Write(kTagEncapsulationProtocol, TextValue(u"tcp/ip")), 1);
  EXPECT_EQ(on.device->GetEncapsulationProtocol(), ETHERNET_PROTOCOL_TCPIP);
  EXPECT_EQ(TextOf(on.Tag(kTagEncapsulationProtocol)->GetValue()), u"TCP/IP");
  // The protocol it has already: accepted, nothing changes.
  on.device->SetModified(false);
  EXPECT_EQ(on.Write(kTagEncapsulationProtocol, TextValue(u"TCP/IP")), 1);
  EXPECT_FALSE(on.device->IsModified());
}

TEST_F(DeviceInternalTags, CurrentValueIsAcceptedEvenOutsideTheModelsRange) {
  FixtureDriver driver(DriverWith(kAllDeviceFlags));
  DeviceOnChannel on(driver, 1);
  // The setter takes 20 although the tag describes 1-10, so a device can hold a value no client
  // could write. Writing that same 20 back succeeds and changes nothing, which means equality is
  // looked at before the range.
  on.device->SetAttempts(20);
  on.device->SetModified(false);
  EXPECT_EQ(on.Write(kTagAttempts, LongValue(20)), 1);
  EXPECT_FALSE(on.device->IsModified());
}

TEST_F(DeviceInternalTags, EnabledWriteDisablesPostsLogsAndTellsTheDriver) {
  FixtureDriver driver(DriverWith(kAllDeviceFlags));
  driver.Bind();
  DeviceOnChannel on(driver, 1);
  // The handler does nothing because the notice is posted. It waits in the window's queue until
  // PeekMessageW takes it out, whereas a sent message would go straight to the handler and never
  // be found there.
  HWND window = nx::sync::CreateMessageWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
  server.application.mainWindow = window;
  // Drops what the setup logged, so the event checks below count only what the writes cause.
  server.ClearEvents();

  // A number is accepted for this boolean tag, 0 meaning disabled. The repeat further down writes
  // the same state as a boolean.
  EXPECT_EQ(on.Write(kTagEnabled, LongValue(0)), 1);
  EXPECT_FALSE(on.device->IsEnabled());
  EXPECT_TRUE(on.device->IsModified());
  MSG message{};
  ASSERT_TRUE(PeekMessageW(&message, window, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, 0x052Eu);
  EXPECT_EQ(message.wParam, 0u);
  // The message carries the address of the device itself, so whoever handles it can use it only
  // while the device exists.
  EXPECT_EQ(message.lParam, reinterpret_cast<LPARAM>(on.device));
  // Exactly one event, with the text for a change made by tag. SetEnabled called directly logs
  // kEvtDeviceEnabled instead, and that one must not appear in addition.
  EXPECT_EQ(server.EventTexts(),
            std::vector<std::u16string>{MessageText(kEvtDeviceEnabledByTag, u"disabled", u"Channel1.Device1")});
  ASSERT_EQ(driver.enableCalls.size(), 1u);
  EXPECT_FALSE(driver.enableCalls[0].enabled);

  // The same value again changes nothing.
  EXPECT_EQ(on.Write(kTagEnabled, BoolValue(false)), 1);
  EXPECT_FALSE(PeekMessageW(&message, window, 0, 0, PM_REMOVE));
  EXPECT_EQ(server.eventLog.events.size(), 1u);
  EXPECT_EQ(driver.enableCalls.size(), 1u);
  nx::sync::DestroyMessageWindow(window);
}

TEST_F(DeviceInternalTags, DisablingADemotedDeviceEndsItsDemotion) {
  // The test never moves this tick on, so the demotion has to be ended by the writes and not by
  // its interval of 10000 running out. It is declared before useTick and so outlives it.
  nx::win::SimulatedTick tick(500);
  nx::win::ScopedTickSource useTick(tick);
  FixtureDriver driver(DriverWith(kAllDeviceFlags));
  DeviceOnChannel on(driver, 1);
  on.device->SetAutoDemotionEnabled(true);
  on.device->StartDemotionPeriod();
  ASSERT_TRUE(on.device->IsDemoted());
  EXPECT_EQ(on.Write(kTagEnabled, BoolValue(false)), 1);
  EXPECT_FALSE(on.device->IsDemoted());

  // The first write left the device disabled. It is enabled and demoted again so that the second
  // half tests the other way out, switching auto-demotion off.
  on.device->SetEnabled(true);
  on.device->StartDemotionPeriod();
  // Cleared after the demotion has begun, so its own events do not mix with those of the write.
  server.ClearEvents();
  EXPECT_EQ(on.Write(kTagAutoDemotionEnabled, BoolValue(false)), 1);
  EXPECT_FALSE(on.device->IsDemoted());
  // The vector also fixes the order: the end of the demotion is logged first, then the switching
  // off that caused it.
  EXPECT_EQ(server.EventTexts(),
            (std::vector<std::u16string>{MessageText(kEvtDeviceNoLongerDemoted, u"Channel1.Device1"),
                                         MessageText(kEvtDeviceAutoDemotion, u"disabled", u"Channel1.Device1")}));
}

TEST_F(DeviceInternalTags, DeviceIdWritesAreValidatedByTheChannel) {
  FixtureDriver driver(DriverWith(0, 4));
  DeviceOnChannel on(driver, 1);
  on.device->SetId(3);
  on.device->SetModified(false);

  // The text "3" equals the current number 3, so the write is accepted without asking the channel.
  // The empty list also shows that SetId above did not ask it.
  EXPECT_EQ(on.Write(kTagDeviceId, TextValue(u"3")), 1);
  EXPECT_TRUE(on.channel.checkedIds.empty());

  on.channel.acceptIds = false;
  // The channel's refusal becomes the result of the write, and the ID stays 3.
  EXPECT_EQ(on.Write(kTagDeviceId, LongValue(9)), 0);
  EXPECT_EQ(on.device->GetIntId(), 3);

  on.channel.acceptIds = true;
  EXPECT_EQ(on.Write(kTagDeviceId, LongValue(9)), 1);
  EXPECT_EQ(on.device->GetIntId(), 9);
  EXPECT_EQ(TextOf(on.Tag(kTagDeviceId)->GetValue()), u"9");
  EXPECT_TRUE(on.device->IsModified());
  // Two entries, the refused and the accepted attempt. The channel gets the ID as text even for a
  // numeric model.
  EXPECT_EQ(on.channel.checkedIds, (std::vector<std::u16string>{u"9", u"9"}));
}

TEST_F(DeviceInternalTags, TextDeviceIdWritesAreValidatedByTheChannel) {
  FixtureDriver driver(DriverWith(0, 4, CModelInfo::IDTYPE_STRING));
  DeviceOnChannel on(driver, 1);
  EXPECT_EQ(on.Write(kTagDeviceId, TextValue(u"Station 2")), 1);
  EXPECT_EQ(std::u16string(on.device->GetStringId()), u"Station 2");
  EXPECT_EQ(on.channel.checkedIds, std::vector<std::u16string>{u"Station 2"});
}

// Neither write has anything to ask for: false is no request, and true finds one already pending.
// Both still return 1, so the client sees no failure, and neither marks the device modified.
TEST_F(DeviceInternalTags, GenerationWriteAsksOnlyWhenNothingIsPending) {
  FixtureDriver driver(DriverWith(kAllDeviceFlags));
  DeviceOnChannel on(driver, 1);
  EXPECT_EQ(on.Write(kTagGenerateTags, BoolValue(false)), 1);
  on.device->SetAutoTagCreatePending(true);
  EXPECT_EQ(on.Write(kTagGenerateTags, BoolValue(true)), 1);
  EXPECT_FALSE(on.device->IsModified());
}

TEST_F(DeviceInternalTags, WritesNeedTheUsersRight) {
  FixtureDriver driver(DriverWith(kAllDeviceFlags));
  DeviceOnChannel on(driver, 1);
  // Taken away after the device is set up. The write below would otherwise succeed, as the enabled
  // test shows, so the missing right is the only reason for the refusal, which is logged as an
  // event.
  server.records.rights = 0;
  server.ClearEvents();
  EXPECT_EQ(on.Write(kTagEnabled, BoolValue(false)), 0);
  EXPECT_TRUE(on.device->IsEnabled());
  EXPECT_EQ(server.EventTexts(), std::vector<std::u16string>{Message(kEvtSystemTagWriteRefused)});
}

TEST_F(DeviceInternalTags, TagsOfOtherDevicesAreRefused) {
  FixtureDriver driver(DriverWith(kAllDeviceFlags));
  DeviceOnChannel first(driver, 1);
  DeviceOnChannel second(driver, 1);
  // Both devices are called Channel1.Device1 and 5 is within the range, so only the tag object
  // itself tells that it belongs to the other device. A check by name would let the write through.
  EXPECT_EQ(first.device->WriteInternalTag(second.Tag(kTagAttempts), LongValue(5)), 0);
  EXPECT_EQ(second.device->GetAttempts(), 3);
  EXPECT_EQ(first.device->WriteInternalTag(nullptr, LongValue(5)), 0);
}

TEST_F(DeviceInternalTags, SimulatedTagWritesNeedTheRegistryValue) {
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
    bool allowed;
  };
  // Each refused case but zero has a first byte other than 0, so a reader that skipped the checks
  // of type or length would take it for a yes. The text case holds four bytes, the size of a
  // number, and fails by its type alone. In 0x100 the lowest byte is 0, so the whole number must
  // be looked at.
  const Case cases[] = {
      {"zero", REG_DWORD, Dword(0), false},
      {"one", REG_DWORD, Dword(1), true},
      {"any other number", REG_DWORD, Dword(0x100), true},
      {"text", REG_SZ, {u'1', 0, 0, 0}, false},
      {"too short", REG_DWORD, {1, 0}, false},
  };
  // Has to come before the loop, which leaves a value behind. Without one, writes are not allowed.
  EXPECT_FALSE(ReadSimulatedTagWritesAllowed()) << "no key";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case replaces the value of the one before under the same name. The function must
    // therefore read the registry on each call and not keep its first answer.
    registry.SetServerValue(u"AllowWritesToDeviceSimulatedTag", c.type, c.data);
    EXPECT_EQ(ReadSimulatedTagWritesAllowed(), c.allowed);
  }
}

}  // namespace
}  // namespace nx::model::records_test
