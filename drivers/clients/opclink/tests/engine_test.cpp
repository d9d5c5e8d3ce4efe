// The driver loaded in the test host against a fault-injecting OPC DA server in the test's
// process, activated as a local server: the driver holds proxies, as it would across
// processes. The simulated tick moves on 10 ms every real millisecond, so that the driver's
// intervals and time-outs pass quickly and its bounds on threads (on the steady clock) hold.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "common/values/datatype.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "drivers/test_host/driver_host.h"
#include "platform/com/bstr.h"
#include "platform/com/class_registry.h"
#include "platform/com/guid.h"
#include "platform/opc/opc_categories.h"
#include "platform/opc/opc_server_list.h"
#include "platform/opc/tests/fake_opc_server.h"
#include "platform/paths/paths.h"
#include "platform/registry/registry.h"
#include "tests/support/com_test_support.h"

namespace nx::opclink {
namespace {

using nx::com::testing::SetClassesRootDefault;

using namespace std::chrono_literals;
using nx::com::ComPtr;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::TagReport;
using nx::driver_test::WaitUntil;
using nx::opc::testing::CLSID_FakeOpcServer;
using nx::opc::testing::FakeGroup;
using nx::opc::testing::FakeServer;
using nx::opc::testing::FakeServerFactory;

constexpr char16_t kProgId[] = u"Nx.FakeOpc.1";

// Returns a VARIANT that owns no memory, so callers need no VariantClear for it.
VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

// The usual course of a test is: load the channel's settings, add devices and tags, plan faults in
// `factory_->calls`, call Start, then attach the tags. From then on the driver's threads do the
// work, and the test waits on recorded calls, log lines and tag reports instead of assuming when
// something happens.
class OpcLinkEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    factory_ = ComPtr<FakeServerFactory>::Share(new FakeServerFactory);
    factory_->keepServers = true;
    // Registered as a local server, so an activation for that context finds this factory. The
    // cookie is needed to revoke the registration in TearDown.
    ASSERT_EQ(
        CoRegisterClassObject(CLSID_FakeOpcServer, factory_.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
        S_OK);
    const std::u16string clsid = nx::com::testing::ClsidText(CLSID_FakeOpcServer);
    SetClassesRootDefault(std::u16string(kProgId) + u"\\CLSID", clsid);
    // The program's path lies outside the program folder. A path inside it would make the driver
    // take this class for its own server and refuse to connect.
    SetClassesRootDefault(u"CLSID\\" + clsid + u"\\LocalServer32", u"/opt/elsewhere/fakeopc");
    channel_ = &host_.AddChannel(u"Channel1");
  }
  // The pacer uses the host's tick, so it is joined before the host stops. Calls held by a planned
  // hang are released next, so that no thread stays blocked in the server, and the class is
  // revoked last.
  void TearDown() override {
    StopPacing();
    host_.Stop();
    factory_->calls.Release();
    CoRevokeClassObject(cookie_);
  }

  void Channel(const std::u16string& xml) { nx::kit::test::LoadDeviceXml(*channel_->CustomProp(), xml.c_str()); }
  // The counter goes up before the name is built, so the first device is "Device1", the name the
  // expected log lines contain. Settings are loaded only when the test passes some; otherwise the
  // defaults apply.
  FakeDevice& Device(const std::u16string& xml = u"") {
    ++devices_;
    FakeDevice& device = channel_->AddDevice(DeviceName().c_str(), u"OPC DA", 0);
    if (!xml.empty()) nx::kit::test::LoadDeviceXml(*device.CustomProp(), xml.c_str());
    return device;
  }
  std::u16string DeviceName() const {
    const std::string n = std::to_string(devices_);
    return u"Device" + std::u16string(n.begin(), n.end());
  }

  // Call this once per test: assigning to `pacer_` while it still holds a running thread would end
  // the process. Some tests start the host and channel themselves beforehand, so that the tick
  // stands still while they attach their tags.
  void Start() {
    ASSERT_TRUE(host_.Start());
    host_.StartChannel(*channel_);
    pacing_ = true;
    pacer_ = std::thread([this] {
      while (pacing_) {
        // A sleep may last longer than asked, so the tick runs at no more than about ten times
        // real time. Upper limits on tick time in the tests therefore need slack.
        host_.Tick().Advance(10);
        std::this_thread::sleep_for(1ms);
      }
    });
  }
  // Clears the flag first, as the join would otherwise never return. It may be called again, or
  // without a Start, since only a joinable thread is joined.
  void StopPacing() {
    pacing_ = false;
    if (pacer_.joinable()) pacer_.join();
  }
  void Attach(FakeTag& tag) {
    ASSERT_TRUE(host_.AddTag(tag));
    host_.StartScan(tag);
  }

  // Matches the beginning of a line only, so tests can leave out an ending that varies, such as an
  // error code.
  std::size_t Logged(const std::u16string& start) {
    return host_.Log().CountIf([&](const LogLine& line) { return line.text.rfind(start, 0) == 0; });
  }
  // The wait is in real milliseconds: the default 5000 covers up to about 50 s of the driver's
  // tick.
  bool WaitLogged(const std::u16string& start, std::size_t count = 1, std::chrono::milliseconds wait = 5000ms) {
    return WaitUntil([&] { return Logged(start) >= count; }, wait);
  }
  std::string Log() {
    std::string text;
    for (const LogLine& line : host_.Log().Events()) text += std::string(line.text.begin(), line.text.end()) + "\n";
    return text;
  }
  // Empty until the server is there and has a group, so the wait conditions test the result before
  // using it. The pointer holds a reference, which keeps the group alive for as long as the caller
  // has it.
  ComPtr<FakeGroup> FirstGroup() {
    ComPtr<FakeServer> server = factory_->Newest();
    if (!server) return {};
    std::vector<ComPtr<FakeGroup>> groups = server->Groups();
    return groups.empty() ? ComPtr<FakeGroup>() : groups.front();
  }
  // The tag's last good report holds `value`.
  static bool Reads(FakeTag& tag, double value) {
    // Searches all reports so far and not just the newest. A value that came and was replaced
    // still counts, and a false result means the value has not been reported at any time.
    return tag.reports.CountIf([&](const TagReport& r) { return r.good && r.number == value; }) > 0;
  }

  // The members are destroyed from the last to the first, so COM and the temporary registry
  // outlive the factory and the host that use them.
  nx::com::testing::ComScope com_;
  nx::com::testing::TemporaryRegistry registry_;
  ComPtr<FakeServerFactory> factory_;
  DWORD cookie_ = 0;
  DriverHost host_{DRIVER_MODULE};
  FakeChannel* channel_ = nullptr;
  int devices_ = 0;
  // Atomic because the test's thread clears it while the pacer reads it.
  std::atomic<bool> pacing_{false};
  std::thread pacer_;
};

TEST_F(OpcLinkEngine, DataChangesReachTheTagsWhichShareItemsByAddressAndWatchdogFirst) {
  Channel(std::u16string(u"<OPCServer><ProgID>") + kProgId + u"</ProgID></OPCServer>");
  FakeDevice& device = Device(
      u"<OPCGroup><UpdateRate>1000</UpdateRate></OPCGroup>"
      u"<Watchdog><Enabled>1</Enabled><ItemID>Beat</ItemID></Watchdog>");
  FakeTag& first = device.AddTag(u"T1", u"Line.Speed", DATATYPE_LONG, 100);
  FakeTag& second = device.AddTag(u"T2", u"Line.Speed", DATATYPE_LONG, 100);
  Start();
  Attach(first);
  Attach(second);
  // Two items for three users: the watchdog's "Beat" and one "Line.Speed" that both tags share. A
  // second item for T2 would make the item count of the group differ from 2.
  ASSERT_TRUE(factory_->calls.WaitForCount("AddItem", 2)) << factory_->calls.Dump();
  ASSERT_TRUE(WaitUntil([&] { return FirstGroup() && FirstGroup()->ItemCount() == 2; }));
  const std::string calls = factory_->calls.Dump();
  // The recorded calls are in order, so the smaller position shows that the watchdog item was
  // added first.
  EXPECT_LT(calls.find("AddItem Beat"), calls.find("AddItem Line.Speed")) << calls;
  EXPECT_TRUE(WaitLogged(u"Successfully added watchdog item 'Beat'")) << Log();

  ComPtr<FakeGroup> group = FirstGroup();
  // Changes are addressed by the client handle the driver gave the item. 0 means the group does
  // not know the item.
  const OPCHANDLE client = group->ClientOf(u"Line.Speed");
  ASSERT_NE(client, 0u);
  // A single change is sent, on purpose: the repeated reports below can then only come from the
  // scans. No other change follows, so the watchdog's time runs from here.
  EXPECT_EQ(group->SendDataChange({client}, Long(42), OPC_QUALITY_GOOD), S_OK);
  // One change, and every scan of both tags (100 ms) hands over the value last received.
  EXPECT_TRUE(WaitUntil(
      [&] { return first.reports.CountIf([](const TagReport& r) { return r.good && r.number == 42; }) >= 3; }));
  EXPECT_TRUE(WaitUntil([&] { return Reads(second, 42); }));
  EXPECT_EQ(group->SendDataChange({}, Long(1), OPC_QUALITY_GOOD), E_INVALIDARG) << "a change of no items";

  // Without any change for 3 x 1000 ms the watchdog reconnects.
  EXPECT_TRUE(
      WaitLogged(u"Reconnecting server on channel 'Channel1' due to watchdog failure on device 'Device1'.", 1, 10000ms))
      << Log();
}

TEST_F(OpcLinkEngine, ThreeHundredTagsAreAddedInBatchesOf128) {
  Channel(std::u16string(u"<OPCServer><ProgID>") + kProgId + u"</ProgID></OPCServer>");
  FakeDevice& device = Device();
  std::vector<FakeTag*> tags;
  for (int i = 0; i < 300; ++i) {
    const std::string id = "Item" + std::to_string(i);
    tags.push_back(&device.AddTag(std::u16string(id.begin(), id.end()).c_str(),
                                  std::u16string(id.begin(), id.end()).c_str(), DATATYPE_LONG, 1000));
  }
  // Attached before the server is there: they all wait for the group's addition.
  ASSERT_TRUE(host_.Start());
  // The pacer is not running yet, so the tick stands still while the 300 tags are attached. The
  // later call to Start sets it going.
  host_.StartChannel(*channel_);
  for (FakeTag* tag : tags) Attach(*tag);
  Start();
  // "AddItem" is recorded for each item and "AddItems" for each call, so the first count shows
  // that all tags arrived and the second how they were split: 128 + 128 + 44 = 300.
  ASSERT_TRUE(factory_->calls.WaitForCount("AddItem", 300)) << factory_->calls.Dump();
  EXPECT_EQ(factory_->calls.Count("AddItems"), 3u) << "128, 128 and 44";
}

TEST_F(OpcLinkEngine, APollReadsInBatchesOneAfterTheOther) {
  // The update rate of 60000 ms keeps the next poll about 6 s of real time away. The time-out of
  // 30000 ms is about 3 s, well above the planned delay of 300 ms, so the late completion is not
  // taken for a failure.
  Channel(std::u16string(u"<OPCServer><ProgID>") + kProgId + u"</ProgID></OPCServer>");
  FakeDevice& device = Device(
      u"<OPCGroup><UpdateMode>1</UpdateMode><UpdateRate>60000</UpdateRate></OPCGroup>"
      u"<CommunicationsParameters><ReadTimeout>30000</ReadTimeout></CommunicationsParameters>");
  std::vector<FakeTag*> tags;
  for (int i = 0; i < 1000; ++i) {
    const std::string id = "Item" + std::to_string(i);
    tags.push_back(&device.AddTag(std::u16string(id.begin(), id.end()).c_str(),
                                  std::u16string(id.begin(), id.end()).c_str(), DATATYPE_LONG, 1000));
  }
  // The first read's completion comes 300 ms late: the second waits for it.
  factory_->calls.SetPlan(sim::CallPlan().On("Read", 1, {.kind = sim::CallFaultKind::LateCallback, .ms = 300}));
  ASSERT_TRUE(host_.Start());
  host_.StartChannel(*channel_);
  for (FakeTag* tag : tags) Attach(*tag);
  Start();
  ASSERT_TRUE(factory_->calls.WaitForCount("Read", 2)) << factory_->calls.Dump();
  std::vector<sim::RecordedCall> reads;
  // Copies the "Read" calls out of the full record, which also holds the calls that set up the
  // connection and the group.
  for (const sim::RecordedCall& call : factory_->calls.Calls()) {
    if (call.name == "Read") reads.push_back(call);
  }
  ASSERT_GE(reads.size(), 2u);
  // 1000 items at a maximum of 512 a request give 512 and 488.
  EXPECT_EQ(reads[0].text, "Read 512 items");
  EXPECT_EQ(reads[1].text, "Read 488 items");
  // The margin of 10 ms below the planned 300 allows for the coarse steps of the clock. Two reads
  // issued together would lie far closer than this.
  EXPECT_GE(reads[1].ms - reads[0].ms, 290u) << "issued once the first had completed";
  EXPECT_EQ(Logged(u"Read request timeout"), 0u) << Log();
}

TEST_F(OpcLinkEngine, WritesCompleteByTheirItemsOutcome) {
  Channel(std::u16string(u"<OPCServer><ProgID>") + kProgId + u"</ProgID></OPCServer>");
  FakeDevice& device = Device();
  FakeTag& a = device.AddTag(u"A", u"A", DATATYPE_LONG, 100);
  FakeTag& b = device.AddTag(u"B", u"B", DATATYPE_LONG, 100);
  FakeTag& c = device.AddTag(u"C", u"C", DATATYPE_LONG, 100);
  // B is refused at the request of the first write and fails in the completion of the second.
  factory_->calls.SetPlan(sim::CallPlan()
                              .On("WriteItem", 2, {.kind = sim::CallFaultKind::Result, .result = E_FAIL})
                              .On("WriteResult", 4, {.kind = sim::CallFaultKind::Result, .result = E_FAIL}));
  Start();
  for (FakeTag* tag : {&a, &b, &c}) Attach(*tag);
  ASSERT_TRUE(factory_->calls.WaitForCount("AddItem", 3));
  ASSERT_TRUE(WaitUntil([&] { return FirstGroup() && FirstGroup()->ItemCount() == 3; }));
  // The group counts an item as soon as it adds it, which is before the driver has handled the
  // results of the call. The pause gives the driver time to do so before the writes come.
  std::this_thread::sleep_for(50ms);
  // The same value serves both rounds. In the first, B is the second "WriteItem" and is refused at
  // the request, so only A and C produce results 1 and 2. In the second round A, B and C produce
  // results 3, 4 and 5, which is why the plan fails the fourth.
  VARIANT value = Long(7);
  for (FakeTag* tag : {&a, &b, &c}) ASSERT_TRUE(host_.WriteValue(*tag, value, 1));
  ASSERT_TRUE(WaitUntil([&] { return a.writes.Count() == 1 && b.writes.Count() == 1 && c.writes.Count() == 1; }))
      << factory_->calls.Dump() << Log();
  // A result of 1 is a success and 0 a failure. B's refusal must not take down A and C, which were
  // written along with it.
  EXPECT_EQ(a.writes.Events()[0].result, 1);
  EXPECT_EQ(b.writes.Events()[0].result, 0);
  EXPECT_EQ(c.writes.Events()[0].result, 1);
  EXPECT_EQ(Logged(u"Async Write 2.0 failed for 'B' on device 'Channel1.Device1'. Item error: 0x80004005"), 1u)
      << Log();
  // Looks at what the server received, and not only at what the driver reported: the value and its
  // type arrive unchanged.
  VARIANT written = FirstGroup()->Written(u"C");
  EXPECT_EQ(written.vt, VT_I4);
  EXPECT_EQ(written.lVal, 7);

  for (FakeTag* tag : {&a, &b, &c}) ASSERT_TRUE(host_.WriteValue(*tag, value, 2));
  ASSERT_TRUE(WaitUntil([&] { return a.writes.Count() == 2 && b.writes.Count() == 2 && c.writes.Count() == 2; }));
  EXPECT_EQ(b.writes.Events()[1].result, 0);
  EXPECT_EQ(a.writes.Events()[1].result, 1);
  EXPECT_EQ(Logged(u"Async Write 2.0 failed for 'B' on device 'Channel1.Device1'. Callback item error: 0x80004005."),
            1u)
      << Log();
}

TEST_F(OpcLinkEngine, AMissingServerIsReportedOncePerRunOfFailures) {
  // No class is registered under this ProgID, so every attempt to connect fails.
  Channel(u"<OPCServer><ProgID>Nx.Missing.1</ProgID></OPCServer>");
  FakeDevice& device = Device();
  FakeTag& tag = device.AddTag(u"T", u"X", DATATYPE_LONG, 100);
  Start();
  Attach(tag);
  ASSERT_TRUE(WaitLogged(u"Failed to connect to server on channel 'Channel1'."));
  // Several retry intervals of 5 s pass on the tick.
  const DWORD start = GetTickCount();
  // 20000 ms of tick take about 2 s of real time or more. The unsigned difference stays right even
  // if the tick count wraps around to 0 in between.
  ASSERT_TRUE(WaitUntil([&] { return GetTickCount() - start > 20000; }, 10000ms));
  EXPECT_EQ(Logged(u"Failed to connect"), 1u) << Log();
  // A write fails at once.
  VARIANT value = Long(1);
  // The write is accepted for processing and then completes with result 0. It must not wait for a
  // server that may never come.
  ASSERT_TRUE(host_.WriteValue(tag, value, 1));
  ASSERT_TRUE(WaitUntil([&] { return tag.writes.Count() == 1; }));
  EXPECT_EQ(tag.writes.Events()[0].result, 0);
}

TEST_F(OpcLinkEngine, NeitherTheOwnServerNorAnUnreachableComputerIsConnected) {
  // The fake's program lies in the program folder: it is this server itself. PC9 is no
  // computer this process reaches.
  const nx::paths::ScopedProgramFolder folder(u"/opt/elsewhere/");
  Channel(std::u16string(u"<OPCServer><ProgID>") + kProgId + u"</ProgID></OPCServer>");
  FakeChannel& remote = host_.AddChannel(u"Channel2");
  nx::kit::test::LoadDeviceXml(*remote.CustomProp(),
                               (std::u16string(u"<OPCServer><ProgID>") + kProgId +
                                u"</ProgID><RemoteMachineName>PC9</RemoteMachineName></OPCServer>")
                                   .c_str());
  // One tag on each channel, since a channel connects only for its tags.
  FakeTag& own = Device().AddTag(u"T", u"X", DATATYPE_LONG, 100);
  FakeTag& far = remote.AddDevice(u"Device1", u"OPC DA", 0).AddTag(u"T", u"X", DATATYPE_LONG, 100);
  Start();
  host_.StartChannel(remote);
  Attach(own);
  Attach(far);
  EXPECT_TRUE(WaitLogged(u"Failed to connect to server on channel 'Channel1'."));
  EXPECT_TRUE(WaitLogged(u"Failed to connect to server on channel 'Channel2'."));
  // Nothing was created at all: the driver turned away its own class before activating it, and PC9
  // did not lead to a local server of the same name.
  EXPECT_EQ(factory_->Made(), 0u);
}

TEST_F(OpcLinkEngine, ARemoteMachineIsReachedOnlyAsARemoteServer) {
  // PC1 serves the server list and the server; the channel's class context applies to the
  // list only, so "Local" cannot reach it and "Any" can.
  nx::com::ScopedRemoteMachine machine(u"PC1");
  // Both classes are needed on PC1: the driver looks the server up through the server list there
  // before it activates the server.
  machine.Register(CLSID_OpcServerList, nx::opc::ServerListClassObject());
  machine.Register(CLSID_FakeOpcServer, factory_.Get());
  // The connection type is a COM class context: 4 is CLSCTX_LOCAL_SERVER alone. The value 21 used
  // further down is 1 + 4 + 16, in-process, local and remote, and so includes the remote server
  // that PC1 needs.
  Channel(std::u16string(u"<OPCServer><ProgID>") + kProgId +
          u"</ProgID><RemoteMachineName>PC1</RemoteMachineName><ConnectionType>4</ConnectionType></OPCServer>");
  FakeDevice& device = Device();
  FakeTag& tag = device.AddTag(u"T", u"X", DATATYPE_LONG, 100);
  Start();
  Attach(tag);
  ASSERT_TRUE(WaitLogged(u"Failed to connect to server on channel 'Channel1'."));
  EXPECT_EQ(factory_->Made(), 0u);
  // Taking the only tag away makes the channel idle. The wait matters, because the tag is detached
  // by the driver at its own time, and settings loaded before that would meet a channel still in
  // use.
  host_.StopScan(tag);
  ASSERT_TRUE(host_.RemoveTag(tag));
  ASSERT_TRUE(WaitUntil([&] { return !tag.IsAttached(); }));

  // Settings edited while the channel is idle take effect with its next tag.
  Channel(std::u16string(u"<OPCServer><ProgID>") + kProgId +
          u"</ProgID><RemoteMachineName>PC1</RemoteMachineName><ConnectionType>21</ConnectionType></OPCServer>");
  FakeTag& again = device.AddTag(u"T2", u"X", DATATYPE_LONG, 100);
  Attach(again);
  // The longer wait covers a retry interval, should the first attempt come late.
  ASSERT_TRUE(factory_->calls.WaitForCount("AddGroup", 1, 10000ms)) << Log();
  EXPECT_EQ(factory_->Made(), 1u);
}

TEST_F(OpcLinkEngine, AFailingStatusQueryAndAShutdownReconnect) {
  Channel(std::u16string(u"<OPCServer><ProgID>") + kProgId + u"</ProgID></OPCServer>");
  FakeDevice& device = Device();
  FakeTag& tag = device.AddTag(u"T", u"X", DATATYPE_LONG, 100);
  factory_->calls.SetPlan(sim::CallPlan().On("GetStatus", 1, {.kind = sim::CallFaultKind::Result, .result = E_FAIL}));
  Start();
  Attach(tag);
  ASSERT_TRUE(factory_->calls.WaitForCount("AddGroup", 1));
  // The connection counts its status interval from about here, with AddGroup as the visible sign
  // of it. The default interval is 5 s on the tick, which the two limits below enclose.
  const DWORD connected = GetTickCount();
  ASSERT_TRUE(WaitLogged(u"Reconnecting server on channel 'Channel1' due to GetStatus failure.")) << Log();
  const DWORD failed = GetTickCount();
  // This thread sees AddGroup a little after the connection's clock began (more under load).
  EXPECT_GE(failed - connected, 4500u);
  EXPECT_LE(failed - connected, 9000u) << "about the status interval (the worker may lag the paced tick)";
  // The second AddGroup shows that the whole connection was built anew, down to the group, and not
  // merely that the server was asked again.
  ASSERT_TRUE(WaitUntil([&] { return factory_->calls.Count("AddGroup") == 2; }));
  // The retry interval is 5000 ms. The 100 ms allowed below it make up for this thread noticing
  // the log line a little late.
  EXPECT_GE(GetTickCount() - failed, 4900u) << "after the retry interval";

  factory_->Newest()->SendShutdownNotice();
  const DWORD notice = GetTickCount();
  ASSERT_TRUE(WaitLogged(u"Reconnecting server on channel 'Channel1' due to shutdown notification.")) << Log();
  // The third group: one from the start, one after the failed status query, and one after the
  // shutdown notice.
  ASSERT_TRUE(WaitUntil([&] { return factory_->calls.Count("AddGroup") == 3; }));
  EXPECT_GE(GetTickCount() - notice, 4900u) << "not at once";
}

TEST_F(OpcLinkEngine, TheLastTagReleasesTheServerAndANewOneReconnects) {
  Channel(std::u16string(u"<OPCServer><ProgID>") + kProgId + u"</ProgID></OPCServer>");
  FakeDevice& device = Device();
  FakeTag& tag = device.AddTag(u"T", u"X", DATATYPE_LONG, 100);
  Start();
  Attach(tag);
  ASSERT_TRUE(WaitUntil([&] { return FirstGroup() && FirstGroup()->ItemCount() == 1; }));
  // Keeps the group to read its handles, which the test needs after the driver has removed it.
  ComPtr<FakeGroup> old = FirstGroup();
  const OPCHANDLE oldGroup = old->ClientGroup();
  const OPCHANDLE oldItem = old->ClientOf(u"X");
  host_.StopScan(tag);
  ASSERT_TRUE(host_.RemoveTag(tag));
  ASSERT_TRUE(factory_->calls.WaitForCount("RemoveGroup", 1)) << factory_->calls.Dump();
  EXPECT_EQ(factory_->calls.Count("RemoveItems"), 1u);
  // Drops the test's own reference before checking that the server was let go, so that the test
  // itself does not keep the old group alive.
  old.Reset();
  ASSERT_TRUE(WaitUntil([&] { return factory_->Newest()->ShutdownListeners() == 0; })) << "the server let go";

  FakeTag& again = device.AddTag(u"T2", u"X", DATATYPE_LONG, 100);
  Attach(again);
  // Made() has to reach 2: the new tag gets a new server object and not the one released before.
  ASSERT_TRUE(WaitUntil([&] { return factory_->Made() == 2 && FirstGroup() && FirstGroup()->ItemCount() == 1; }));
  // A data change for the removed group (its handle) is ignored.
  ComPtr<FakeGroup> current = FirstGroup();
  // Sent through the new group but under the old group's handle, as a late callback would arrive.
  // The answer is S_OK, yet the value must not reach a tag.
  EXPECT_EQ(current->SendDataChange({oldItem}, Long(5), OPC_QUALITY_GOOD, oldGroup), S_OK);
  // The valid change goes second. Once 6 has arrived, the 5 sent before it has had its chance as
  // well, which makes the last check meaningful.
  EXPECT_EQ(current->SendDataChange({current->ClientOf(u"X")}, Long(6), OPC_QUALITY_GOOD), S_OK);
  EXPECT_TRUE(WaitUntil([&] { return Reads(again, 6); }));
  EXPECT_FALSE(Reads(again, 5));
}

TEST_F(OpcLinkEngine, AStopWhileAServerCallHangsEndsWithinTheBound) {
  Channel(std::u16string(u"<OPCServer><ProgID>") + kProgId + u"</ProgID></OPCServer>");
  FakeDevice& device = Device();
  FakeTag& tag = device.AddTag(u"T", u"X", DATATYPE_LONG, 100);
  // The first status query does not return until it is released, which holds the driver's worker
  // inside a server call.
  factory_->calls.SetPlan(sim::CallPlan().On("GetStatus", 1, {.kind = sim::CallFaultKind::Hang}));
  Start();
  Attach(tag);
  ASSERT_TRUE(factory_->calls.WaitForHung("GetStatus", 1));
  // Measured on the steady clock, as the bound on stopping a thread is real time and not the paced
  // tick.
  const auto start = std::chrono::steady_clock::now();
  host_.StopScan(tag);
  ASSERT_TRUE(host_.Stop());
  const auto took = std::chrono::steady_clock::now() - start;
  // The stop waits 2500 ms for the worker and then goes on without it. The lower limit shows that
  // it did wait, and the upper one leaves a second for the rest of the shutdown.
  EXPECT_LT(took, 3500ms);
  EXPECT_GE(took, 2400ms);
  EXPECT_EQ(Logged(u"The server connection of channel 'Channel1' did not stop within 2500 ms"), 1u) << Log();
  // Lets the held call return, or the worker would stay in it until TearDown.
  factory_->calls.Release("GetStatus");
  // The worker left running ends on its own once the call returns: it lets the server go.
  EXPECT_TRUE(WaitUntil([&] { return factory_->Newest()->ShutdownListeners() == 0; }));
  // The listener goes before the thread has quite ended, so the worker gets a moment to finish
  // before the fixture takes the server down.
  std::this_thread::sleep_for(100ms);
}

TEST_F(OpcLinkEngine, PolledReadsTimeOutOnceAndUnsupportedTypesReadBad) {
  // A currency value and an array are types the driver does not take, so it has to refuse them by
  // the item's own type, even though the tags ask for DOUBLE and LONG.
  factory_->counters.canonicalTypes[u"Money"] = VT_CY;
  factory_->counters.canonicalTypes[u"Grid"] = VT_ARRAY | VT_I4;
  Channel(std::u16string(u"<OPCServer><ProgID>") + kProgId + u"</ProgID></OPCServer>");
  FakeDevice& device = Device(
      u"<OPCGroup><UpdateMode>1</UpdateMode><UpdateRate>200</UpdateRate></OPCGroup>"
      u"<CommunicationsParameters><ReadTimeout>500</ReadTimeout></CommunicationsParameters>");
  FakeTag& tag = device.AddTag(u"T", u"X", DATATYPE_LONG, 100);
  FakeTag& money = device.AddTag(u"M", u"Money", DATATYPE_DOUBLE, 100);
  FakeTag& grid = device.AddTag(u"G", u"Grid", DATATYPE_LONG, 100);
  // The first read completes and gives the tag a good value; from the second on no completion
  // arrives. The tag can thus be seen going from good to bad.
  factory_->calls.SetPlan(sim::CallPlan().From("Read", 2, {.kind = sim::CallFaultKind::NoCallback}));
  Start();
  Attach(tag);
  Attach(money);
  Attach(grid);
  ASSERT_TRUE(WaitLogged(u"Item 'Money' on device 'Channel1.Device1' has an unsupported datatype.")) << Log();
  ASSERT_TRUE(WaitLogged(u"Item 'Grid' on device 'Channel1.Device1' has an unsupported datatype.")) << Log();
  // The first poll completes: the fake reads an item as its server handle.
  ASSERT_TRUE(WaitUntil([&] { return tag.reports.CountIf([](const TagReport& r) { return r.good; }) > 0; }))
      << factory_->calls.Dump();
  ASSERT_TRUE(WaitLogged(u"Read request timeout on device 'Channel1.Device1'.")) << Log();
  // Five reads mean that several have run out by now, while the count below still allows one
  // message only.
  ASSERT_TRUE(factory_->calls.WaitForCount("Read", 5));
  EXPECT_EQ(Logged(u"Read request timeout"), 1u) << "once while the device stays in error";
  EXPECT_TRUE(device.GetErrorState());
  // The newest report counts here. The list cannot be empty, since a good report was waited for
  // above.
  EXPECT_TRUE(WaitUntil([&] { return tag.reports.Events().back().quality == OPC_QUALITY_BAD; }));
  for (FakeTag* unsupported : {&money, &grid}) {
    // Looks at the whole history: neither tag may have been reported good at any moment, including
    // before the refusal was logged.
    EXPECT_EQ(unsupported->reports.CountIf([](const TagReport& r) { return r.good && r.quality == OPC_QUALITY_GOOD; }),
              0u);
  }
}

TEST_F(OpcLinkEngine, AnOpcDa10ServerSendsItsChangesAsStreams) {
  // The server refuses the OPC DA 2.0 callback, so the driver has to fall back on the data streams
  // of 1.0. Set this before Start, as the choice is made when the group is connected.
  factory_->counters.refuseDataCallback = true;
  Channel(std::u16string(u"<OPCServer><ProgID>") + kProgId + u"</ProgID></OPCServer>");
  FakeDevice& device = Device();
  FakeTag& tag = device.AddTag(u"T", u"Text", DATATYPE_STRING, 100);
  Start();
  Attach(tag);
  ASSERT_TRUE(WaitUntil([&] { return FirstGroup() && FirstGroup()->ClientOf(u"Text") != 0; }));
  // The item has its handle in the group already, but the driver may still be handling the results
  // of the call that added it.
  std::this_thread::sleep_for(50ms);
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"abc");
  FirstGroup()->SendTimedValue(FirstGroup()->ClientOf(u"Text"), text, OPC_QUALITY_GOOD);
  // The string was allocated here and is freed here, after the group has sent it.
  VariantClear(&text);
  EXPECT_TRUE(WaitUntil([&] {
    // Shows that a good string arrives. The characters are compared in the tests of the stream
    // reader.
    return tag.reports.CountIf([](const TagReport& r) { return r.good && r.type == VT_BSTR; }) > 0;
  })) << Log();
}

TEST_F(OpcLinkEngine, AnOpcDa10ServerIsPolledAndWrittenThroughItsStreams) {
  factory_->counters.refuseDataCallback = true;
  Channel(std::u16string(u"<OPCServer><ProgID>") + kProgId + u"</ProgID></OPCServer>");
  FakeDevice& device = Device(u"<OPCGroup><UpdateMode>1</UpdateMode><UpdateRate>500</UpdateRate></OPCGroup>");
  FakeTag& a = device.AddTag(u"A", u"A", DATATYPE_LONG, 100);
  FakeTag& b = device.AddTag(u"B", u"B", DATATYPE_LONG, 100);
  // B's write fails in the write stream.
  factory_->calls.SetPlan(sim::CallPlan().On("WriteResult", 2, {.kind = sim::CallFaultKind::Result, .result = E_FAIL}));
  Start();
  // The order matters: the server gives its handles in the order of the additions, and the reads
  // below expect 1 for A and 2 for B.
  Attach(a);
  Attach(b);
  // A polled read completes as a data stream: each item reads as its server handle.
  ASSERT_TRUE(WaitUntil([&] { return Reads(a, 1) && Reads(b, 2); })) << factory_->calls.Dump() << Log();
  VARIANT value = Long(9);
  // A is written before B, so B's outcome is the second "WriteResult", the one planned to fail,
  // whether the two go out in one request or in two.
  ASSERT_TRUE(host_.WriteValue(a, value, 1));
  ASSERT_TRUE(host_.WriteValue(b, value, 1));
  ASSERT_TRUE(WaitUntil([&] { return a.writes.Count() == 1 && b.writes.Count() == 1; })) << factory_->calls.Dump();
  EXPECT_EQ(a.writes.Events()[0].result, 1);
  EXPECT_EQ(b.writes.Events()[0].result, 0);
  // "1.0" in the text shows that the completion came by the stream, and "Callback" that the
  // request itself had been accepted.
  EXPECT_EQ(Logged(u"Async Write 1.0 failed for 'B' on device 'Channel1.Device1'. Callback item error: 0x80004005."),
            1u)
      << Log();
}

}  // namespace
}  // namespace nx::opclink
