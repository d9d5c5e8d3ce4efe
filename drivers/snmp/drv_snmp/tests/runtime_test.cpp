// The driver polling net-snmp's agent through a relay that records each request: GETs
// grouped by device and item limit, table walks, writes that learn the type first, SNMPv3
// with security, retries against a silent agent, SNMPv1 error statuses and internal tags.
// Then the npm net-snmp agent with chosen values: Counter64 and hex octet strings, value
// histories, error statuses, noSuch* exceptions and an agent without interface tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "common/xml/xml_file.h"
#include "drivers/snmp/drv_snmp/tests/error_status_messages.h"
#include "drivers/snmp/drv_snmp/tests/snmp_test_folder.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/com/variant.h"
#include "platform/text/utf.h"
#include "tests/peers/node_snmp_agent.h"
#include "tests/peers/snmp_relay.h"
#include "tests/peers/snmpd_agent.h"

namespace nx::snmp {
namespace {

using namespace std::chrono_literals;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::TagReport;
using nx::snmp_peers::RelayedRequest;

constexpr std::uint32_t kAgentAddress = 0x7F000001 + 70;  // 127.0.0.71
constexpr std::uint32_t kRelayAddress = 0x7F000001 + 71;  // 127.0.0.72
const std::u16string kRelayId = u"127.0.0.72";

std::u16string Wide(const std::string& text) { return nx::text::Utf8ToUtf16(text); }

// A driver host with one channel whose devices poll an agent at `agentId_`:`agentPort_`.
class SnmpHostTest : public ::testing::Test {
 protected:
  void StartHost() {
    host_ = std::make_unique<DriverHost>(NX_SNMP_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = AddDevice(u"Device1");
    host_->StartChannel(*channel_);
  }

  FakeDevice* AddDevice(const WCHAR* name) {
    FakeDevice* device = &channel_->AddDevice(name, u"Managed Device", 1);
    device->SetStringId(agentId_.c_str());
    device->requestTimeoutMs = 300;
    device->attempts = 1;
    LoadSettings(*device, u"");
    return device;
  }

  // The device's settings: the agent's port, no traps and no scan-rate floor, then
  // `communications` inside their group and `groups` after it.
  void LoadSettings(FakeDevice& device, const std::u16string& communications, const std::u16string& groups = u"") {
    const std::u16string port = Wide(std::to_string(agentPort_));
    std::u16string body = u"<Device><CommunicationsParameters><SNMPPort>" + port + u"</SNMPPort>" + communications +
                          u"</CommunicationsParameters>" + groups;
    if (groups.find(u"<Traps>") == std::u16string::npos) body += u"<Traps><SNMPTrapEnabled>0</SNMPTrapEnabled></Traps>";
    if (groups.find(u"<ScanRate>") == std::u16string::npos)
      body += u"<ScanRate><ScanRateFloor>0</ScanRateFloor></ScanRate>";
    CXmlFile xml;
    ASSERT_TRUE(xml.OpenFragment((body + u"</Device>").c_str()));
    ASSERT_TRUE(device.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  }

  FakeTag& Scan(FakeDevice& device, const WCHAR* address, DATATYPE type, DWORD rateMs = 500, bool start = true,
                int readWrite = 1) {
    FakeTag& tag = device.AddTag(u"Tag", address, type, rateMs);
    tag.readWrite = readWrite;
    EXPECT_TRUE(host_->AddTag(tag)) << nx::text::Utf16ToUtf8(address);
    if (start) host_->StartScan(tag);
    return tag;
  }

  // Runs the driver's clock on with real time until `done` holds or `wait` has passed.
  bool Until(const std::function<bool()>& done, std::chrono::milliseconds wait = 5s) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      host_->Tick().Advance(10);
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }
  bool GotGood(const FakeTag& tag, std::chrono::milliseconds wait = 5s) {
    return Until([&] { return tag.reports.CountIf([](const TagReport& r) { return r.good; }) > 0; }, wait);
  }
  bool GotBad(const FakeTag& tag, std::chrono::milliseconds wait = 5s) {
    return Until([&] { return tag.reports.CountIf([](const TagReport& r) { return !r.good; }) > 0; }, wait);
  }
  static TagReport Last(const FakeTag& tag) { return tag.reports.Events().back(); }

  // Writes `text` to the tag: whether the write succeeded, once it completed.
  std::optional<bool> WriteText(FakeTag& tag, const char16_t* text, DWORD handle) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    const bool queued = host_->WriteValue(tag, value, handle);
    VariantClear(&value);
    if (!queued || !Until([&] { return tag.writes.Count() > 0; })) return std::nullopt;
    return tag.writes.Events().front().result != 0;
  }

  std::size_t LogCount(const std::u16string& text) {
    return host_->Log().CountIf([&](const LogLine& line) { return line.text == text; });
  }

  // Tags of an object and of an instance the agent does not have: neither reads good, and
  // each exception is logged once for its tag however often it is read.
  void ExpectNoSuchOncePerTag(const FakeTag& object, const std::u16string& objectOid, const FakeTag& instance,
                              const std::u16string& instanceOid) {
    EXPECT_EQ(object.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
    EXPECT_EQ(instance.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
    EXPECT_EQ(LogCount(u"The remote device reports no such object named '" + objectOid + u"' on 'Channel1.Device1'."),
              1u);
    EXPECT_EQ(LogCount(u"The remote device reports no such instance of the requested name '" + instanceOid +
                       u"' on 'Channel1.Device1'."),
              1u);
  }

  nx::driver_test::TestRegistry registry_;
  std::u16string agentId_;
  std::uint16_t agentPort_ = 0;
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
};

// The devices poll snmpd through the recording relay.
class SnmpRuntimeTest : public SnmpHostTest {
 protected:
  void SetUp() override {
    agent_ = std::make_unique<nx::snmp_peers::SnmpdAgent>(
        nx::snmp_peers::SnmpdOptions{.address = kAgentAddress, .excludedModules = {}});
    ASSERT_TRUE(agent_->Ready());
    relay_ = std::make_unique<nx::snmp_peers::SnmpRelay>(kRelayAddress, kAgentAddress, agent_->Port());
    ASSERT_NE(relay_->Port(), 0);
    agentId_ = kRelayId;
    agentPort_ = relay_->Port();
    StartHost();
  }

  std::vector<RelayedRequest> Requests() { return relay_->Requests(); }

  std::unique_ptr<nx::snmp_peers::SnmpdAgent> agent_;
  std::unique_ptr<nx::snmp_peers::SnmpRelay> relay_;
};

}  // namespace
}  // namespace nx::snmp

namespace nx::snmp_peers {
void PrintTo(const RelayedRequest& r, std::ostream* out) {
  *out << std::hex << r.pduType << "/" << std::dec << r.bindings;
}
}  // namespace nx::snmp_peers

namespace nx::snmp {
namespace {

// The agent's own answer for an OID, read with net-snmp's snmpget.
std::string SnmpGet(const std::string& agent, const std::string& oid, const std::string& community = "public") {
  const std::string command =
      test::SnmpToolEnvironment() + "snmpget -v2c -c " + community + " -Oqv " + agent + " " + oid + " 2>/dev/null";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    pclose(pipe);
  }
  while (!output.empty() && (output.back() == '\n' || output.back() == '"')) output.pop_back();
  if (!output.empty() && output.front() == '"') output.erase(0, 1);
  return output;
}

constexpr RelayedRequest kGet1{0xA0, 1};
constexpr RelayedRequest kGetNext{0xA1, 1};

TEST_F(SnmpRuntimeTest, ReadsScalarsOfTheAgent) {
  FakeTag& location = Scan(*device_, u"1.3.6.1.2.1.1.6.0", DATATYPE_STRING);
  FakeTag& upTime = Scan(*device_, u"1.3.6.1.2.1.1.3.0", DATATYPE_DWORD);
  ASSERT_TRUE(GotGood(location));
  ASSERT_TRUE(GotGood(upTime));
  EXPECT_EQ(Last(location).text, u"test-rig");
  EXPECT_GT(Last(upTime).number, 0);
  EXPECT_EQ(Requests().front(), (RelayedRequest{0xA0, 2}));
}

TEST_F(SnmpRuntimeTest, ThirtyTagsGoAsGetsOf25And5) {
  std::vector<FakeTag*> tags;
  for (int i = 1; i <= 30; ++i) {
    const std::u16string address = u"1.3.6.1.2.1.1.9.1.2." + Wide(std::to_string(i));
    tags.push_back(&Scan(*device_, address.c_str(), DATATYPE_STRING, 60000, false));
  }
  for (FakeTag* tag : tags) host_->StartScan(*tag);
  ASSERT_TRUE(Until([&] { return Requests().size() >= 2; }));
  const std::vector<RelayedRequest> requests = Requests();
  EXPECT_EQ(requests[0], (RelayedRequest{0xA0, 25}));
  EXPECT_EQ(requests[1], (RelayedRequest{0xA0, 5}));
}

TEST_F(SnmpRuntimeTest, AnotherDeviceIsHeldOverAndAWalkNeverJoinsAGet) {
  FakeDevice* second = AddDevice(u"Device2");
  FakeTag& first = Scan(*device_, u"1.3.6.1.2.1.1.6.0", DATATYPE_STRING, 60000, false);
  FakeTag& walk = Scan(*device_, u"1.3.6.1.2.1.1.9.1.3[2]", DATATYPE_STRING, 60000, false);
  FakeTag& again = Scan(*device_, u"1.3.6.1.2.1.1.3.0", DATATYPE_DWORD, 60000, false);
  FakeTag& other = Scan(*second, u"1.3.6.1.2.1.1.6.0", DATATYPE_STRING, 60000, false);
  for (FakeTag* tag : {&first, &walk, &again, &other}) host_->StartScan(*tag);
  for (FakeTag* tag : {&first, &walk, &again, &other}) ASSERT_TRUE(GotGood(*tag));
  EXPECT_EQ(Requests(), (std::vector<RelayedRequest>{kGet1, kGetNext, kGetNext, kGet1, kGet1}));
}

TEST_F(SnmpRuntimeTest, AWalkToThreeMakesThreeGetNextsAndAnEmptyColumnSucceeds) {
  FakeTag& third = Scan(*device_, u"1.3.6.1.2.1.1.9.1.3[3]", DATATYPE_STRING, 60000);
  ASSERT_TRUE(GotGood(third));
  EXPECT_EQ(Requests(), (std::vector<RelayedRequest>{kGetNext, kGetNext, kGetNext}));
  EXPECT_EQ(nx::text::Utf16ToUtf8(Last(third).text),
            SnmpGet(agent_->AddressText() + ":" + std::to_string(agent_->Port()), "1.3.6.1.2.1.1.9.1.3.3"));
  host_->StopScan(third);
  Until([] { return false; }, 1s);

  relay_->ClearRequests();
  FakeTag& empty = Scan(*device_, u"1.3.6.1.2.1.1.9.1.99[1]", DATATYPE_STRING, 60000);
  ASSERT_TRUE(GotBad(empty)) << "no instance was read";
  EXPECT_EQ(Requests(), (std::vector<RelayedRequest>{kGetNext}));
  EXPECT_FALSE(device_->GetErrorState());
}

TEST_F(SnmpRuntimeTest, AWriteLearnsTheTypeThenSetsAndTheAgentHasIt) {
  LoadSettings(*device_, u"<SNMPCommunity>private</SNMPCommunity>");
  FakeTag& contact = Scan(*device_, u"1.3.6.1.2.1.1.4.0", DATATYPE_STRING, 60000, false);
  EXPECT_EQ(WriteText(contact, u"ops@example.test", 7), true);
  EXPECT_EQ(Requests(), (std::vector<RelayedRequest>{kGet1, {0xA3, 1}}));
  EXPECT_EQ(SnmpGet(agent_->AddressText() + ":" + std::to_string(agent_->Port()), "1.3.6.1.2.1.1.4.0"),
            "ops@example.test");
}

TEST_F(SnmpRuntimeTest, SnmpV3WithShaAndAesReadsAndAWrongPassphraseFails) {
  const std::u16string version = u"<SNMPVersion>3</SNMPVersion>";
  const std::u16string v3 =
      u"<Security>"
      u"<V3AuthenticationEnabled>1</V3AuthenticationEnabled><V3Username>nxuser</V3Username>"
      u"<V3AuthenticationPassphrase>auth-passphrase</V3AuthenticationPassphrase>"
      u"<V3AuthenticationStyle>SHA</V3AuthenticationStyle><V3PrivacyEnabled>1</V3PrivacyEnabled>"
      u"<V3EncryptionStyle>AES</V3EncryptionStyle><V3PrivacyPassphrase>";
  LoadSettings(*device_, version, v3 + u"priv-passphrase</V3PrivacyPassphrase></Security>");
  FakeTag& location = Scan(*device_, u"1.3.6.1.2.1.1.6.0", DATATYPE_STRING);
  ASSERT_TRUE(GotGood(location));
  EXPECT_EQ(Last(location).text, u"test-rig");

  // net-snmp keeps one key set per user and agent engine for the process, so the wrong
  // passphrase goes to an agent of its own.
  nx::snmp_peers::SnmpdAgent other({.address = kAgentAddress + 10, .excludedModules = {}});
  ASSERT_TRUE(other.Ready());
  FakeDevice* wrong = AddDevice(u"Device2");
  wrong->SetStringId(Wide(other.AddressText()).c_str());
  LoadSettings(*wrong, version + u"<SNMPPort>" + Wide(std::to_string(other.Port())) + u"</SNMPPort>",
               v3 + u"not-the-passphrase</V3PrivacyPassphrase></Security>");
  FakeTag& refused = Scan(*wrong, u"1.3.6.1.2.1.1.6.0", DATATYPE_STRING);
  ASSERT_TRUE(Until([&] { return wrong->GetErrorState(); }, 10s));
  EXPECT_EQ(refused.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
}

TEST_F(SnmpRuntimeTest, ASilentAgentGetsEveryAttemptAndTheDeviceErrorIsLoggedOnce) {
  device_->attempts = 3;
  relay_->dropReplies = true;
  FakeTag& location = Scan(*device_, u"1.3.6.1.2.1.1.6.0", DATATYPE_STRING, 60000);
  ASSERT_TRUE(GotBad(location, 15s));
  EXPECT_EQ(Requests(), (std::vector<RelayedRequest>{kGet1, kGet1, kGet1}));
  // A further failure of the same device stays quiet.
  host_->Rescan(location);
  ASSERT_TRUE(Until([&] { return Requests().size() >= 6; }, 15s));
  Until([] { return false; }, 1500ms);
  EXPECT_EQ(LogCount(u"Device 'Channel1.Device1' is not responding."), 1u);
  relay_->dropReplies = false;
  host_->Rescan(location);
  ASSERT_TRUE(Until([&] { return !device_->GetErrorState(); }, 15s));
}

TEST_F(SnmpRuntimeTest, V1NoSuchNameIsLoggedOnceAndTheOthersAreAskedAgain) {
  LoadSettings(*device_, u"<SNMPVersion>1</SNMPVersion>");
  FakeTag& location = Scan(*device_, u"1.3.6.1.2.1.1.6.0", DATATYPE_STRING, 60000, false);
  FakeTag& missing = Scan(*device_, u"1.3.6.1.2.1.1.99.0", DATATYPE_STRING, 60000, false);
  FakeTag& upTime = Scan(*device_, u"1.3.6.1.2.1.1.3.0", DATATYPE_DWORD, 60000, false);
  for (FakeTag* tag : {&location, &missing, &upTime}) host_->StartScan(*tag);
  ASSERT_TRUE(GotGood(location));
  ASSERT_TRUE(GotGood(upTime));
  ASSERT_TRUE(GotBad(missing));
  EXPECT_EQ(Requests(), (std::vector<RelayedRequest>{{0xA0, 3}, {0xA0, 2}}));
  EXPECT_EQ(LogCount(u"The remote device reports that the requested name '1.3.6.1.2.1.1.99.0' does not exist on "
                     u"'Channel1.Device1'."),
            1u);
}

TEST_F(SnmpRuntimeTest, NoSuchObjectAndNoSuchInstanceAreLoggedOncePerTag) {
  FakeTag& object = Scan(*device_, u"1.3.6.1.2.1.1.99.0", DATATYPE_STRING, 200);
  FakeTag& instance = Scan(*device_, u"1.3.6.1.2.1.1.6.1", DATATYPE_STRING, 200);
  ASSERT_TRUE(Until([&] { return Requests().size() >= 3; }));
  ExpectNoSuchOncePerTag(object, u"1.3.6.1.2.1.1.99.0", instance, u"1.3.6.1.2.1.1.6.1");
}

TEST_F(SnmpRuntimeTest, AWriteTheAgentRefusesLogsItsStatusAndFails) {
  LoadSettings(*device_, u"<SNMPCommunity>private</SNMPCommunity>");
  FakeTag& location = Scan(*device_, u"1.3.6.1.2.1.1.6.0", DATATYPE_STRING, 60000, false);
  EXPECT_EQ(WriteText(location, u"elsewhere", 5), false);
  EXPECT_EQ(LogCount(u"Address '1.3.6.1.2.1.1.6.0' on 'Channel1.Device1' is not writable"), 1u);
  EXPECT_TRUE(Until(
      [&] { return LogCount(u"Unable to write to address '1.3.6.1.2.1.1.6.0' on device 'Channel1.Device1.'") == 1; }));
}

TEST_F(SnmpRuntimeTest, EveryErrorStatusOfTheAgentLogsItsMessage) {
  FakeTag& location = Scan(*device_, u"1.3.6.1.2.1.1.6.0", DATATYPE_STRING, 60000);
  ASSERT_TRUE(GotGood(location));
  for (int status = 1; status <= 17; ++status) {
    relay_->replyErrorStatus = status;
    const std::size_t asked = Requests().size();
    host_->Rescan(location);
    EXPECT_TRUE(Until([&] {
      return LogCount(test::ErrorStatusMessage(status, u"1.3.6.1.2.1.1.6.0", u"Channel1.Device1")) == 1;
    })) << "status "
        << status;
    EXPECT_EQ(Requests().size(), asked + 1) << "status " << status << ": the one tag failed, nothing is asked again";
  }
  relay_->replyErrorStatus = 0;
  host_->Rescan(location);
  EXPECT_TRUE(Until([&] { return Last(location).good; }));
}

TEST_F(SnmpRuntimeTest, TheScanRateFloorReadsAndRefusesWrites) {
  LoadSettings(*device_, u"", u"<ScanRate><ScanRateFloor>250</ScanRateFloor></ScanRate>");
  FakeTag& floor = device_->AddTag(u"Floor", u"_ScanRateFloor", DATATYPE_LONG, 500);
  floor.readWrite = 0;
  ASSERT_TRUE(host_->AddTag(floor));
  host_->StartScan(floor);
  ASSERT_TRUE(GotGood(floor));
  EXPECT_EQ(Last(floor).number, 250);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = 5000;
  ASSERT_TRUE(host_->WriteValue(floor, value, 3));
  ASSERT_TRUE(Until([&] { return floor.writes.Count() > 0; }));
  EXPECT_EQ(floor.writes.Events().front().result, 0);
  EXPECT_TRUE(Until(
      [&] { return LogCount(u"Unable to write to address '_ScanRateFloor' on device 'Channel1.Device1.'") == 1; }));
  EXPECT_TRUE(Requests().empty());
}

TEST_F(SnmpRuntimeTest, APreviousValueTagWaitsForTheSecondResponse) {
  FakeTag& upTime = Scan(*device_, u"1.3.6.1.2.1.1.3.0", DATATYPE_DWORD, 300, false);
  FakeTag& previous = Scan(*device_, u"1.3.6.1.2.1.1.3.0(PV)", DATATYPE_DWORD, 300, false);
  host_->StartScan(upTime);
  host_->StartScan(previous);
  ASSERT_TRUE(GotGood(upTime));
  EXPECT_EQ(previous.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
  ASSERT_TRUE(GotGood(previous));
  for (const RelayedRequest& request : Requests()) EXPECT_EQ(request, kGet1) << "one object, one binding";
  const auto reports = upTime.reports.Events();
  const auto good = std::count_if(reports.begin(), reports.end(), [](const TagReport& r) { return r.good; });
  EXPECT_GE(good, 2);
}

TEST_F(SnmpRuntimeTest, TheAnalystReadsHighCapacityCountersAndTellsOnce) {
  LoadSettings(*device_, u"",
               u"<NetworkAnalyst><NetworkAnalystEnabled>1</NetworkAnalystEnabled>"
               u"<NetworkAnalystNumPorts>1</NetworkAnalystNumPorts></NetworkAnalyst>");
  FakeTag& in = Scan(*device_, u"NA_BUIN_1", DATATYPE_DOUBLE, 300, true, 0);
  FakeTag& status = Scan(*device_, u"NA_BUSWITCHSTAT", DATATYPE_DOUBLE, 300, true, 0);
  ASSERT_TRUE(GotGood(in));
  ASSERT_TRUE(GotGood(status));
  ASSERT_TRUE(Until([&] { return Requests().size() >= 3; }));
  EXPECT_EQ(Requests().front(), (RelayedRequest{0xA0, 9}));
  EXPECT_EQ(LogCount(u"'Channel1.Device1' is using High-Capacity counters for Network Analysis"), 1u);
}

TEST_F(SnmpRuntimeTest, AnAnalystRefusedInBothCounterFormsFailsFromThenOn) {
  LoadSettings(*device_, u"",
               u"<NetworkAnalyst><NetworkAnalystEnabled>1</NetworkAnalystEnabled>"
               u"<NetworkAnalystNumPorts>1</NetworkAnalystNumPorts></NetworkAnalyst>");
  relay_->replyErrorStatus = 2;
  FakeTag& in = Scan(*device_, u"NA_BUIN_1", DATATYPE_DOUBLE, 200, true, 0);
  ASSERT_TRUE(GotBad(in));
  Until([] { return false; }, 1s);
  EXPECT_EQ(Requests(), (std::vector<RelayedRequest>{{0xA0, 9}, {0xA0, 7}})) << "the 32-bit form once, then no more";
  EXPECT_EQ(in.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
  EXPECT_EQ(host_->Log().CountIf(
                [](const LogLine& line) { return line.text.find(u"Network Analys") != std::u16string::npos; }),
            0u)
      << "an error status fails the analyst without a message";
}

TEST(SnmpAnalystPeer, WithoutIfXTableTheAnalystFallsBackToStandardCounters) {
  nx::snmp_peers::SnmpdAgent agent({.address = kAgentAddress + 20, .excludedModules = "ifXTable"});
  ASSERT_TRUE(agent.Ready());
  nx::driver_test::TestRegistry registry;
  DriverHost host(NX_SNMP_MODULE);
  ASSERT_TRUE(host.Start());
  FakeChannel& channel = host.AddChannel(u"Channel1");
  FakeDevice& device = channel.AddDevice(u"Device1", u"Managed Device", 1);
  device.SetStringId(Wide(agent.AddressText()).c_str());
  CXmlFile xml;
  ASSERT_TRUE(xml.OpenFragment((u"<Device><CommunicationsParameters><SNMPPort>" + Wide(std::to_string(agent.Port())) +
                                u"</SNMPPort></CommunicationsParameters><Traps><SNMPTrapEnabled>0</SNMPTrapEnabled>"
                                u"</Traps><NetworkAnalyst><NetworkAnalystEnabled>1</NetworkAnalystEnabled>"
                                u"</NetworkAnalyst></Device>")
                                   .c_str()));
  ASSERT_TRUE(device.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  host.StartChannel(channel);
  FakeTag& in = device.AddTag(u"In", u"NA_BUIN_1", DATATYPE_DOUBLE, 1000);
  in.readWrite = 0;
  ASSERT_TRUE(host.AddTag(in));
  host.StartScan(in);
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (in.reports.CountIf([](const TagReport& r) { return r.good; }) < 2 &&
         std::chrono::steady_clock::now() < until) {
    host.Tick().Advance(50);
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_GE(in.reports.CountIf([](const TagReport& r) { return r.good; }), 2u);
  EXPECT_EQ(host.Log().CountIf([](const LogLine& line) {
    return line.text == u"'Channel1.Device1' is using Standard-Capacity counters for Network Analysis";
  }),
            1u);
  EXPECT_EQ(
      host.Log().CountIf([](const LogLine& line) { return line.text.find(u"High-Capacity") != std::u16string::npos; }),
      0u);
}

// The devices poll the npm net-snmp agent, which serves the scalars below and no interface
// tables.
constexpr std::uint32_t kNodeAgentAddress = 0x7F000001 + 80;  // 127.0.0.81
constexpr int kStatusObjects = 17;

std::u16string Enterprise(int object) { return u"1.3.6.1.4.1.99.1." + Wide(std::to_string(object)) + u".0"; }

std::vector<nx::snmp_peers::NodeSnmpObject> NodeAgentObjects() {
  std::vector<nx::snmp_peers::NodeSnmpObject> objects = {
      {.oid = "1.3.6.1.4.1.99.1.1", .type = "Counter64", .values = {"0000000100000000"}},
      {.oid = "1.3.6.1.4.1.99.1.2", .type = "OctetString", .values = {"07"}},
      {.oid = "1.3.6.1.4.1.99.1.3", .type = "Integer", .values = {}, .counter = true},
      {.oid = "1.3.6.1.4.1.99.1.4", .type = "Integer", .values = {}, .counter = true},
  };
  // Objects 11 to 27 answer error statuses 1 to 17.
  for (int status = 1; status <= kStatusObjects; ++status) {
    objects.push_back({.oid = "1.3.6.1.4.1.99.1." + std::to_string(10 + status),
                       .type = "Integer",
                       .values = {},
                       .counter = false,
                       .errorStatus = status});
  }
  return objects;
}

class SnmpNodeAgentTest : public SnmpHostTest {
 protected:
  void SetUp() override {
    if (!nx::snmp_peers::NodeSnmpAgent::Installed()) GTEST_SKIP() << "the npm net-snmp agent is not installed";
    agent_ = std::make_unique<nx::snmp_peers::NodeSnmpAgent>(kNodeAgentAddress, NodeAgentObjects());
    ASSERT_TRUE(agent_->Ready());
    agentId_ = Wide(agent_->AddressText());
    agentPort_ = agent_->Port();
    StartHost();
  }

  bool Reads(const FakeTag& tag, const std::function<bool(const TagReport&)>& match,
             std::chrono::milliseconds wait = 5s) {
    return Until(
        [&] {
          const auto reports = tag.reports.Events();
          return !reports.empty() && reports.back().good && match(reports.back());
        },
        wait);
  }

  std::unique_ptr<nx::snmp_peers::NodeSnmpAgent> agent_;
};

TEST_F(SnmpNodeAgentTest, ACounter64OfWordsOneAndZeroAndAnOctetStringThatIsWrittenAsHex) {
  // Without a MIB module naming it a Counter64 the tag reads the number as text.
  FakeTag& counter = Scan(*device_, Enterprise(1).c_str(), DATATYPE_STRING, 60000, false);
  FakeTag& bell = Scan(*device_, Enterprise(2).c_str(), DATATYPE_STRING, 60000, false);
  host_->StartScan(counter);
  host_->StartScan(bell);
  EXPECT_TRUE(Reads(counter, [](const TagReport& r) { return r.text == u"4294967296"; }));
  ASSERT_TRUE(Reads(bell, [](const TagReport& r) { return r.text == u"07"; }));

  // The type letter learned from the read is "x": the text written is taken as hex digits.
  ASSERT_EQ(WriteText(bell, u"4142", 4), true);
  host_->Rescan(bell);
  EXPECT_TRUE(Reads(bell, [](const TagReport& r) { return r.text == u"41 42"; }))
      << nx::text::Utf16ToUtf8(Last(bell).text);
}

TEST_F(SnmpNodeAgentTest, PreviousValueDeltaTimeAndAMovingAverageOfTenFollowTheResponses) {
  // The agent answers 1, 2, 3, ...: the newest sample is the number of responses so far.
  FakeTag& plain = Scan(*device_, Enterprise(3).c_str(), DATATYPE_LONG, 100, false);
  FakeTag& previous = Scan(*device_, (Enterprise(3) + u"(PV)").c_str(), DATATYPE_LONG, 100, false);
  FakeTag& average = Scan(*device_, (Enterprise(3) + u"(MA10)").c_str(), DATATYPE_LONG, 100, false);
  FakeTag& delta = Scan(*device_, (Enterprise(4) + u"(DT)").c_str(), DATATYPE_DWORD, 1200, false);
  for (FakeTag* tag : {&plain, &previous, &average, &delta}) host_->StartScan(*tag);
  ASSERT_TRUE(Reads(
      plain, [](const TagReport& r) { return r.number >= 14; }, 15s));
  // A block's tags are reported together: each (PV) and (MA10) report follows the plain one.
  const auto plains = plain.reports.Events();
  const auto previouses = previous.reports.Events();
  const auto averages = average.reports.Events();
  ASSERT_EQ(plains.size(), previouses.size());
  ASSERT_EQ(plains.size(), averages.size());
  ASSERT_TRUE(plains.front().good);
  EXPECT_FALSE(previouses.front().good) << "no sample before the first";
  for (std::size_t i = 0; i < plains.size(); ++i) {
    const double n = plains[i].number;
    if (n >= 2) {
      EXPECT_TRUE(previouses[i].good);
      EXPECT_EQ(previouses[i].number, n - 1);
    }
    EXPECT_TRUE(averages[i].good);
    EXPECT_EQ(averages[i].number, n <= 10 ? (n + 1) / 2 : n - 4.5) << "after " << n << " responses";
  }

  ASSERT_TRUE(GotGood(delta));
  EXPECT_EQ(delta.reports.Events().front().number, 0) << "one sample only";
  ASSERT_TRUE(Reads(delta, [](const TagReport& r) { return r.number != 0; }));
  EXPECT_GE(Last(delta).number, 1);
  EXPECT_LE(Last(delta).number, 2);
}

TEST_F(SnmpNodeAgentTest, EveryErrorStatusLogsItsMessage) {
  for (int status = 1; status <= kStatusObjects; ++status) {
    const std::u16string address = Enterprise(10 + status);
    FakeTag& tag = Scan(*device_, address.c_str(), DATATYPE_LONG, 60000);
    EXPECT_TRUE(GotBad(tag)) << "status " << status;
    EXPECT_TRUE(Until([&] { return LogCount(test::ErrorStatusMessage(status, address, u"Channel1.Device1")) == 1; }))
        << "status " << status;
    host_->StopScan(tag);
  }
  EXPECT_EQ(host_->Log().CountIf(
                [](const LogLine& line) { return line.text.find(u"not responding") != std::u16string::npos; }),
            0u);
}

TEST_F(SnmpNodeAgentTest, NoSuchObjectAndNoSuchInstanceAreLoggedOncePerTag) {
  FakeTag& object = Scan(*device_, u"1.3.6.1.4.1.99.2.1.0", DATATYPE_LONG, 100);
  FakeTag& instance = Scan(*device_, u"1.3.6.1.4.1.99.1.2.5", DATATYPE_LONG, 100);
  ASSERT_TRUE(Until([&] { return object.reports.Count() >= 3 && instance.reports.Count() >= 3; }));
  ExpectNoSuchOncePerTag(object, u"1.3.6.1.4.1.99.2.1.0", instance, u"1.3.6.1.4.1.99.1.2.5");
}

TEST_F(SnmpNodeAgentTest, WithNeitherInterfaceTableTheAnalystIsNotSupportedOnce) {
  LoadSettings(*device_, u"",
               u"<NetworkAnalyst><NetworkAnalystEnabled>1</NetworkAnalystEnabled>"
               u"<NetworkAnalystNumPorts>1</NetworkAnalystNumPorts></NetworkAnalyst>");
  FakeTag& in = Scan(*device_, u"NA_BUIN_1", DATATYPE_DOUBLE, 100, true, 0);
  ASSERT_TRUE(Until([&] { return in.reports.Count() >= 5; }));
  EXPECT_EQ(in.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
  EXPECT_EQ(LogCount(u"Network Analyst tags not supported on device Channel1.Device1"), 1u);
  EXPECT_EQ(
      host_->Log().CountIf([](const LogLine& line) { return line.text.find(u"Capacity") != std::u16string::npos; }),
      0u);
}

}  // namespace
}  // namespace nx::snmp
