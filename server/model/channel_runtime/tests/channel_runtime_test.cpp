// A running channel: when it starts and stops its driver, what it announces at start, its
// diagnostics counters and window, and how a client's write reaches the driver or an internal
// tag's owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/item.h"
#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "platform/mfc/cstring_array.h"
#include "server/model/channel_runtime/channel_diagnostics_window.h"
#include "server/model/channel_runtime/channel_runtime_services.h"
#include "server/model/channel_runtime/tests/channel_runtime_test_support.h"
#include "server/model/devices/device_table.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/record_texts.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/scaling.h"
#include "server/model/tags/tag_table.h"
#include "server/model/tags/value.h"

namespace nx::model::records_test {
namespace {

using Calls = std::vector<std::string>;

// Writes each frame's direction and length into a log owned by WindowServices, so the entries
// remain readable after the window is gone.
class RecordingWindow final : public ChannelDiagnosticsWindow {
 public:
  explicit RecordingWindow(std::vector<std::string>& log) : m_log(log) {}
  void OnTxFrame(const BYTE*, DWORD length) override { m_log.push_back("tx " + std::to_string(length)); }
  void OnRxFrame(const BYTE*, DWORD length) override { m_log.push_back("rx " + std::to_string(length)); }
  // The window lives on the heap and deletes itself, so the caller must drop its pointer after
  // this call. The log entry has to come first, as m_log is a member.
  void Destroy() override {
    m_log.push_back("destroyed");
    delete this;
  }

 private:
  std::vector<std::string>& m_log;
};

// Only the diagnostics window matters to these tests. The wizard and property calls do nothing,
// and Pause returns at once, so no test waits for a real delay.
class WindowServices final : public ChannelServices {
 public:
  ChannelDiagnosticsWindow* CreateDiagnosticsWindow(CChannel*) override {
    log.push_back("created");
    return new RecordingWindow(log);
  }
  CChannel* RunNewChannelWizard(CChannelTable*, CWnd*, CDriver*) override { return nullptr; }
  bool RunNewChannelProperties(CChannelTable*, CChannel*, CWnd*) override { return false; }
  void EditChannel(CChannelTable*, CChannel*, CWnd*) override {}
  void Pause(DWORD) override {}

  std::vector<std::string> log;
};

// Keeps the result and the transaction of each completed write, in the order they arrive.
class CompletionItem final : public CItem {
 public:
  void OnUpdate(const VARIANT&, const WORD*, const FILETIME*) override {}
  void OnInvalidate(WORD, const FILETIME*) override {}
  void OnWriteComplete(int result, DWORD transaction) override { completions.emplace_back(result, transaction); }
  std::vector<std::pair<int, DWORD>> completions;
};

DriverSpec RuntimeSpec(DWORD flags = 0) {
  DriverSpec spec;
  spec.flags = flags;
  spec.models = {Model(u"Model", 0)};
  return spec;
}

// The order of the members matters. The services exist before they are installed, and the channel
// comes last, so it is destroyed first, while the services, the driver hooks and the module it may
// still call are alive.
class ChannelRuntime : public ::testing::Test {
 protected:
  explicit ChannelRuntime(DWORD flags = 0) : fixture(RuntimeSpec(flags)) { channel.SetDriver(&fixture.Driver()); }

  // Goes past CChannel::AddDevice, which would start the channel, so a test can prepare several
  // devices and call Start itself.
  CDevice* AddToTable(const WCHAR* name) {
    CDevice* device = NewDevice(fixture.Driver(), name);
    channel.GetDeviceTable()->Add(device);
    return device;
  }

  // Reads the published tag, as a client would, and not the channel's own counter. The tests
  // compare the two to find one that was updated without the other.
  DWORD Counter(CChannel::StatisticsTag tag) { return channel.GetStatisticsTag(tag)->GetValue().GetDWord(); }

  TestServer server;
  WindowServices services;
  ScopedChannelServices installedServices{&services};
  FixtureDriver fixture;
  RuntimeDriverCalls driver;
  CChannel channel;
};

// Start has two effects that are told apart here: the counters go from 3 back to 0, but without a
// device the driver is never called.
TEST_F(ChannelRuntime, ChannelWithoutDevicesStaysStoppedButResetsItsCounters) {
  channel.EnableDiagnostics(true);
  const BYTE frame[3] = {1, 2, 3};
  channel.OnTxFrame(frame, 3);
  ASSERT_EQ(channel.GetTx(), 3u);

  channel.Start();

  EXPECT_FALSE(channel.IsStarted());
  EXPECT_EQ(channel.GetTx(), 0u);
  EXPECT_EQ(Counter(CChannel::kBytesSentTag), 0u);
  EXPECT_TRUE(driver.calls.empty());
}

TEST_F(ChannelRuntime, FirstDeviceStartsTheChannelAndStopGivesTheDriverBack) {
  ASSERT_EQ(channel.AddDevice(NewDevice(fixture.Driver(), u"Device1"), false, nullptr, nullptr), 1);
  EXPECT_TRUE(channel.IsStarted());
  // The driver module has to be started before a context for the channel is created in it.
  EXPECT_EQ(driver.calls, (Calls{"start", "create"}));

  ASSERT_EQ(channel.AddDevice(NewDevice(fixture.Driver(), u"Device2"), false, nullptr, nullptr), 1);
  EXPECT_EQ(driver.calls, (Calls{"start", "create"})) << "a second device does not restart the channel";

  channel.Stop();
  // The second Stop must not reach the driver again: the list below holds one "delete" and one
  // "stop". The context is deleted before the module stops, the reverse of the start.
  channel.Stop();
  EXPECT_FALSE(channel.IsStarted());
  EXPECT_EQ(driver.calls, (Calls{"start", "create", "delete", "stop"}));
}

// Adding the device succeeds although the driver refuses to start, so the result 1 says nothing
// about a running channel. No context was created, and the later Stop therefore calls neither
// "delete" nor "stop".
TEST_F(ChannelRuntime, RefusedDriverStartLeavesTheChannelStoppedWithItsDevice) {
  driver.startResult = 0;
  EXPECT_EQ(channel.AddDevice(NewDevice(fixture.Driver(), u"Device1"), false, nullptr, nullptr), 1);
  EXPECT_FALSE(channel.IsStarted());
  EXPECT_EQ(channel.GetDeviceCount(), 1);
  channel.Stop();
  EXPECT_EQ(driver.calls, (Calls{"start"}));
}

class GeneratingChannelRuntime : public ChannelRuntime {
 protected:
  GeneratingChannelRuntime() : ChannelRuntime(kDriverFlagAutoTagGeneration) {}
};

// Three devices, each with one property that Start has to notice. Only the one set to generate at
// start may lead to a request to the driver.
TEST_F(GeneratingChannelRuntime, StartAnnouncesSwitchedOffDevicesAndQueuesGenerationOnStart) {
  CDevice* disabled = AddToTable(u"Disabled");
  disabled->SetEnabled(false);
  CDevice* simulated = AddToTable(u"Simulated");
  simulated->SetSimulated(true);
  CDevice* generating = AddToTable(u"Generating");
  generating->SetAutoTagCreateOnStart(AUTODB_STARTUP_ALWAYS);
  // Drops what the setters above may have logged, so the events found below come from Start.
  server.ClearEvents();

  channel.Start();

  CString disabledName, simulatedName;
  disabled->GetQualifiedName(disabledName);
  simulated->GetQualifiedName(simulatedName);
  const std::vector<std::u16string> events = server.EventTexts();
  auto logged = [&](const std::u16string& text) {
    return std::find(events.begin(), events.end(), text) != events.end();
  };
  EXPECT_TRUE(logged(MessageText(kEvtDeviceEnabled, static_cast<const WCHAR*>(SwitchText(false)),
                                 static_cast<const WCHAR*>(disabledName))));
  EXPECT_TRUE(logged(MessageText(kEvtDeviceSimulation, static_cast<const WCHAR*>(SwitchText(true)),
                                 static_cast<const WCHAR*>(simulatedName))));
  // The driver has been asked but has given no result. The device is still in the queue, which is
  // why its own flag and the channel's both stay set.
  EXPECT_EQ(driver.generationRequests, (std::vector<CDevice*>{generating}));
  EXPECT_TRUE(generating->GetAutoTagCreatePending());
  EXPECT_TRUE(channel.GetAutoTagCreatePending());
}

// The device asks for generation exactly as in the test above, but this driver lacks
// kDriverFlagAutoTagGeneration, so nothing is queued.
TEST_F(ChannelRuntime, GenerationOnStartNeedsADriverThatGenerates) {
  AddToTable(u"Generating")->SetAutoTagCreateOnStart(AUTODB_STARTUP_ALWAYS);
  channel.Start();
  EXPECT_TRUE(driver.generationRequests.empty());
  EXPECT_FALSE(channel.GetAutoTagCreatePending());
}

// Showing the window does not enable the diagnostics. The window is created, but frames are
// neither counted nor passed to it.
TEST_F(ChannelRuntime, DisabledDiagnosticsCountNothingAndReachNoWindow) {
  channel.ShowDiagnostics();
  const BYTE frame[4] = {};
  channel.OnTxFrame(frame, 4);
  channel.OnRxFrame(frame, 4);
  channel.OnBlockRead(true);
  channel.OnTagWrite(false);
  EXPECT_EQ(channel.GetTx() + channel.GetRx() + channel.GetReads(true) + channel.GetWrites(false), 0u);
  EXPECT_EQ(services.log, (std::vector<std::string>{"created"}));
}

TEST_F(ChannelRuntime, EnabledDiagnosticsCountPublishAndShowFrames) {
  channel.EnableDiagnostics(true);
  channel.ShowDiagnostics();
  EXPECT_TRUE(channel.AreDiagnosticsActive());
  const BYTE frame[8] = {};
  channel.OnTxFrame(frame, 8);
  // An empty frame changes no counter and is not shown: the log below has "tx 8" but no "tx 0".
  channel.OnTxFrame(frame, 0);
  channel.OnRxFrame(frame, 5);
  channel.OnBlockRead(true);
  channel.OnBlockRead(true);
  channel.OnBlockRead(false);
  channel.OnTagWrite(true);
  channel.OnTagWrite(false);
  channel.OnTagWrite(false);

  // Holds a counter read directly, with the tag that publishes it and the value both must have.
  // The numbers differ within each pair, so swapped good and failed counts would show.
  struct Row {
    CChannel::StatisticsTag tag;
    DWORD counter;
    DWORD want;
  };
  const Row rows[] = {
      {CChannel::kBytesSentTag, channel.GetTx(), 8},          {CChannel::kBytesReceivedTag, channel.GetRx(), 5},
      {CChannel::kGoodReadsTag, channel.GetReads(true), 2},   {CChannel::kFailedReadsTag, channel.GetReads(false), 1},
      {CChannel::kGoodWritesTag, channel.GetWrites(true), 1}, {CChannel::kFailedWritesTag, channel.GetWrites(false), 2},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.counter, row.want) << row.tag;
    EXPECT_EQ(Counter(row.tag), row.want) << row.tag;
  }
  EXPECT_EQ(services.log, (std::vector<std::string>{"created", "tx 8", "rx 5"}));

  channel.ResetDiagnostics();
  // The counter in each row was copied before the reset, so the tags and the channel have to be
  // read again here.
  for (const Row& row : rows) EXPECT_EQ(Counter(row.tag), 0u) << row.tag;
  EXPECT_EQ(channel.GetTx() + channel.GetRx() + channel.GetReads(true) + channel.GetWrites(false), 0u);

  // Hiding destroys the window and does not keep it for the next time it is shown.
  channel.HideDiagnostics();
  EXPECT_FALSE(channel.AreDiagnosticsActive());
  EXPECT_EQ(services.log.back(), "destroyed");
}

// Stop has to close the window itself, as nothing here calls HideDiagnostics.
TEST_F(ChannelRuntime, StoppingTheChannelClosesItsDiagnosticsWindow) {
  channel.AddDevice(NewDevice(fixture.Driver(), u"Device1"), false, nullptr, nullptr);
  channel.EnableDiagnostics(true);
  channel.ShowDiagnostics();
  channel.Stop();
  EXPECT_FALSE(channel.AreDiagnosticsActive());
  EXPECT_EQ(services.log, (std::vector<std::string>{"created", "destroyed"}));
}

// The device is added through the channel, which starts it, so writes have a running driver to
// reach. The raw type WORD matters to the scaling test, where the value sent has to be converted
// to it.
class ChannelWrites : public ChannelRuntime {
 protected:
  ChannelWrites() {
    device = NewDevice(fixture.Driver(), u"Device1");
    channel.AddDevice(device, false, nullptr, nullptr);
    tag = new CTag(true);
    tag->SetName(u"Tag1");
    tag->SetRawDataType(DATATYPE_WORD);
    device->GetTagTable()->Add(tag);
  }

  CDevice* device;
  CTag* tag;
};

// An empty value is turned down by the channel itself, before the driver sees it.
TEST_F(ChannelWrites, EmptyValuesAreRefused) {
  EXPECT_EQ(channel.WriteTag(tag, CValue(), 1), 0);
  EXPECT_TRUE(driver.writes.empty());
}

// A tag without scaling passes the value on in the client's type: SetLong gives VT_I4 although the
// tag's raw type is WORD. The handle goes through unchanged, and the driver's 1 or 0 becomes the
// result.
TEST_F(ChannelWrites, PlainTagsGetTheClientsValueAndTheDriversAnswer) {
  CValue value;
  value.SetLong(1234);
  EXPECT_EQ(channel.WriteTag(tag, value, 77), 1);
  driver.writeResult = 0;
  EXPECT_EQ(channel.WriteTag(tag, value, 78), 0);
  ASSERT_EQ(driver.writes.size(), 2u);
  EXPECT_EQ(driver.writes[0].tag, tag);
  EXPECT_EQ(driver.writes[0].type, VT_I4);
  EXPECT_EQ(driver.writes[0].number, 1234);
  EXPECT_EQ(driver.writes[0].handle, 77u);
}

// Scaling runs backwards for a write. The client's 500 is half of the scaled range 0 to 1000, so
// the driver gets half of the raw range 0 to 100, which is 50. The double also becomes VT_UI2, the
// type for a raw WORD.
TEST_F(ChannelWrites, ScaledTagsGetTheRawValueInTheRawType) {
  CScaling scaling;
  scaling.Type = CScaling::kLinear;
  scaling.RawLow = 0;
  scaling.RawHigh = 100;
  scaling.ScaledLow = 0;
  scaling.ScaledHigh = 1000;
  tag->SetScaling(&scaling);
  CValue value;
  value.SetDouble(500);

  EXPECT_EQ(channel.WriteTag(tag, value, 5), 1);

  ASSERT_EQ(driver.writes.size(), 1u);
  EXPECT_EQ(driver.writes[0].type, VT_UI2);
  EXPECT_EQ(driver.writes[0].number, 50);
}

// Setting a default CScaling enables scaling on the tag without giving it a conversion. The write
// has to fail, as sending 500 unconverted would put a scaled number where the device expects a raw
// one.
TEST_F(ChannelWrites, ScalingThatDoesNotConvertRefusesTheWrite) {
  CScaling none;
  tag->SetScaling(&none);
  ASSERT_TRUE(tag->IsScalingEnabled());
  CValue value;
  value.SetDouble(500);
  EXPECT_EQ(channel.WriteTag(tag, value, 5), 0);
  EXPECT_TRUE(driver.writes.empty());
}

TEST_F(ChannelWrites, InternalTagsAreWrittenByTheirOwnerAndCompleteAtOnce) {
  // The items live on the stack while the tags refer to them, which is why both are removed again
  // at the end of the test.
  CompletionItem resetItem, counterItem;
  CInternalTag* reset = channel.GetStatisticsTag(CChannel::kResetStatisticsTag);
  CInternalTag* counter = channel.GetStatisticsTag(CChannel::kBytesSentTag);
  reset->AddClientItem(&resetItem);
  counter->AddClientItem(&counterItem);

  // The owner handles the write within the call, so the completion with result 1 and transaction 9
  // is there as soon as WriteTag returns. The driver has no part in it.
  EXPECT_EQ(channel.WriteTag(reset, BoolValue(true), 9), 1);
  EXPECT_EQ(resetItem.completions, (std::vector<std::pair<int, DWORD>>{{1, 9}}));

  // A read-only counter: its owner refuses and nothing completes.
  EXPECT_EQ(channel.WriteTag(counter, DWordValue(5), 10), 0);
  EXPECT_TRUE(counterItem.completions.empty());
  EXPECT_TRUE(driver.writes.empty());
  reset->RemoveClientItem(&resetItem);
  counter->RemoveClientItem(&counterItem);
}

// The notifications are called directly, so neither a modem nor a started channel is needed. Each
// value must appear in its own tag of the modem group.
TEST_F(ChannelRuntime, ModemNotificationsShowInTheModemTags) {
  channel.OnModemStatusChanged(7);
  channel.OnModemEventChanged(3);
  channel.OnModemDialStateChanged(true);
  channel.OnModemHangupStateChanged(true);
  CTagGroup* modem = channel.GetInternalGroup(CChannel::kModemGroup);
  EXPECT_EQ(FindInternalTag(modem, kTagLineStateCode)->GetValue().GetLong(), 7);
  EXPECT_EQ(FindInternalTag(modem, kTagLineEventCode)->GetValue().GetLong(), 3);
  EXPECT_TRUE(FindInternalTag(modem, kTagDial)->GetValue().GetBool());
  EXPECT_TRUE(FindInternalTag(modem, kTagHangUp)->GetValue().GetBool());

  channel.OnModemLineChanged(4);
  EXPECT_EQ(channel.GetModemLineID(), 4u);
  // kNoModemLine is a valid notification: it clears the line that was set before.
  channel.OnModemLineChanged(CChannel::kNoModemLine);
  EXPECT_EQ(channel.GetModemLineID(), CChannel::kNoModemLine);
}

}  // namespace
}  // namespace nx::model::records_test

namespace nx::model::records_test {
namespace {

using Names = std::vector<std::u16string>;

// Copies the names into standard strings, so a comparison covers their number, order and spelling,
// and a failure prints the lists.
Names NamesOf(const CStringArray& names) {
  Names out;
  for (INT_PTR index = 0; index < names.GetSize(); ++index) out.emplace_back(static_cast<const WCHAR*>(names[index]));
  return out;
}

// Looks the name up by its ID, as the channel's groups do, so the tests do not depend on the
// wording of the internal names.
std::u16string Name(UINT id) { return std::u16string(static_cast<const WCHAR*>(InternalName(id))); }

// The device goes straight into the table and the channel is never started; browsing works on the
// records alone.
class ChannelBrowsing : public ChannelRuntime {
 protected:
  ChannelBrowsing() {
    channel.SetName(u"Channel1");
    device = NewDevice(fixture.Driver(), u"Device1");
    channel.GetDeviceTable()->Add(device);
  }
  Names Branches(const WCHAR* path) {
    CStringArray names;
    channel.GetBranches(path, names);
    return NamesOf(names);
  }
  CDevice* device;
};

TEST_F(ChannelBrowsing, StatisticsAreSeenOnlyWhileDiagnosticsAreEnabled) {
  CTagGroup* statistics = channel.GetInternalGroup(CChannel::kStatisticsGroup);
  // Internal groups come before the devices. The statistics group exists all the time, as the
  // pointer above shows, but is left out of the list while diagnostics are off.
  EXPECT_EQ(Branches(u""), (Names{Name(kGroupSystem), u"Device1"}));
  EXPECT_EQ(channel.GetLeaves(Name(kGroupStatistics).c_str()), nullptr);
  EXPECT_FALSE(channel.CanAlias(statistics));
  // This driver has no flag for modem lines, and its modem group is neither listed among the
  // branches nor open to an alias.
  EXPECT_FALSE(channel.CanAlias(channel.GetInternalGroup(CChannel::kModemGroup)));
  EXPECT_TRUE(channel.CanAlias(channel.GetInternalGroup(CChannel::kSettingsGroup)));

  channel.EnableDiagnostics(true);
  EXPECT_EQ(Branches(u""), (Names{Name(kGroupStatistics), Name(kGroupSystem), u"Device1"}));
  // The result is the group's own tag table and not a copy, so the pointers can be compared.
  EXPECT_EQ(channel.GetLeaves(Name(kGroupStatistics).c_str()), statistics->GetTagTable());
  EXPECT_TRUE(channel.CanAlias(statistics));
}

TEST_F(ChannelBrowsing, DevicePathsAreResolvedByTheDevice) {
  // An empty path means the channel itself, which holds groups and devices but no tags of its own.
  EXPECT_EQ(channel.GetLeaves(u""), nullptr);
  // Device names are matched without regard to case: "device1" finds Device1.
  EXPECT_EQ(channel.GetLeaves(u"device1"), device->GetTagTable());
  // The part before the dot selects the device, and the device resolves the rest, here to its own
  // internal group.
  EXPECT_EQ(channel.GetLeaves((u"Device1." + Name(kGroupSystem)).c_str()),
            device->GetInternalTagGroup()->GetTagTable());
  EXPECT_EQ(channel.GetLeaves(u"Missing"), nullptr);
  EXPECT_EQ(Branches(u"Device1"), (Names{Name(kGroupSystem)}));
  // An unknown device gives an empty list here and a null table above, not an error.
  EXPECT_EQ(Branches(u"Missing"), Names{});
}

TEST_F(ChannelBrowsing, ModemTopicAliasOnlyForDriversOnModemLines) {
  // The old content shows that the alias is emptied when the driver has no modem lines, and not
  // merely left alone.
  CString alias(u"stale");
  channel.GetModemTopicAlias(alias);
  EXPECT_TRUE(alias.IsEmpty());

  // Declared before its channel, so that the module is still there when the channel is destroyed.
  FixtureDriver modemDriver(RuntimeSpec(kDriverFlagModemLines));
  CChannel modemChannel;
  modemChannel.SetName(u"Line");
  modemChannel.SetDriver(&modemDriver.Driver());
  modemChannel.GetModemTopicAlias(alias);
  // The alias is the channel's name, a dot and the name of the modem group.
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(alias)), u"Line." + Name(kGroupModem));
}

}  // namespace
}  // namespace nx::model::records_test
