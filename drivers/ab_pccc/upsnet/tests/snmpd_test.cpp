// The driver against net-snmp's agent, through a relay that records each request (UDP) and
// directly (TCP): scalars in GetRequests of the device's item limit, a v1 noSuchName that
// deactivates its tag and re-asks the others, a table column walked to its highest row (by each
// of two devices that share it), a write that learns the object's syntax first, and an agent
// that stopped answering.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drivers/ab_pccc/upsnet/tests/ups_host.h"
#include "platform/com/variant.h"
#include "platform/text/utf.h"
#include "tests/peers/snmp_relay.h"
#include "tests/peers/snmpd_agent.h"

namespace nx::upsnet::testing {
namespace {

using namespace std::chrono_literals;
using nx::snmp_peers::RelayedRequest;

constexpr std::uint32_t kAgentAddress = 0x7F000001 + 90;        // 127.0.0.91
constexpr std::uint32_t kRelayAddress = 0x7F000001 + 91;        // 127.0.0.92
constexpr std::uint32_t kSecondRelayAddress = 0x7F000001 + 92;  // 127.0.0.93
const std::u16string kAgentId = u"127.0.0.91";
const std::u16string kRelayId = u"127.0.0.92";
const std::u16string kSecondRelayId = u"127.0.0.93";
constexpr RelayedRequest kGet1{0xA0, 1};
constexpr RelayedRequest kGetNext{0xA1, 1};

class UpsSnmpdTest : public UpsHostTest {
 protected:
  void SetUp() override {
    agent_ = std::make_unique<nx::snmp_peers::SnmpdAgent>(
        nx::snmp_peers::SnmpdOptions{.address = kAgentAddress, .tcpToo = true, .excludedModules = {}});
    ASSERT_TRUE(agent_->Ready());
    relay_ = std::make_unique<nx::snmp_peers::SnmpRelay>(kRelayAddress, kAgentAddress, agent_->Port());
    ASSERT_NE(relay_->Port(), 0);
    StartHost();
  }

  // A device that polls the agent through the relay.
  FakeDevice* RelayedDevice(const WCHAR* name, const std::u16string& more = u"",
                            const std::u16string& community = u"public") {
    return AddDevice(name, kRelayId, Settings(relay_->Port(), u"UDP", community, more));
  }
  std::string Agent() const { return agent_->AddressText() + ":" + std::to_string(agent_->Port()); }
  std::vector<RelayedRequest> Requests() { return relay_->Requests(); }

  std::unique_ptr<nx::snmp_peers::SnmpdAgent> agent_;
  std::unique_ptr<nx::snmp_peers::SnmpRelay> relay_;
};

TEST_F(UpsSnmpdTest, FiveScalarsWithAnItemLimitOfTwoGoAsTwoTwoAndOne) {
  FakeDevice* device = RelayedDevice(u"Device1", u"<NumberofItemsPerMessage>2</NumberofItemsPerMessage>");
  std::vector<FakeTag*> tags;
  for (const WCHAR* address :
       {u"1.3.6.1.2.1.1.1.0", u"1.3.6.1.2.1.1.3.0", u"1.3.6.1.2.1.1.5.0", u"1.3.6.1.2.1.1.6.0", u"1.3.6.1.2.1.1.2.0"}) {
    tags.push_back(&Scan(*device, address, DATATYPE_STRING, 60000, false));
  }
  for (FakeTag* tag : tags) host_->StartScan(*tag);
  for (FakeTag* tag : tags) ASSERT_TRUE(GotGood(*tag)) << LogText() << ::testing::PrintToString(Requests());
  EXPECT_EQ(Requests(), (std::vector<RelayedRequest>{{0xA0, 2}, {0xA0, 2}, {0xA0, 1}}));
  EXPECT_EQ(Last(*tags[3]).text, u"test-rig");
  EXPECT_EQ(nx::text::Utf16ToUtf8(Last(*tags[0]).text),
            SnmpTool("snmpget -v2c -c public -Oqv " + Agent() + " 1.3.6.1.2.1.1.1.0"));
  EXPECT_EQ(nx::text::Utf16ToUtf8(Last(*tags[4]).text),
            SnmpTool("snmpget -v2c -c public -Oqvn " + Agent() + " 1.3.6.1.2.1.1.2.0").substr(1))
      << "an OBJECT IDENTIFIER as dotted text";
}

TEST_F(UpsSnmpdTest, NoSuchNameDeactivatesItsTagAndReasksTheOthers) {
  for (const bool post : {false, true}) {
    SCOPED_TRACE(post);
    relay_->ClearRequests();
    const std::u16string name = post ? u"Posting" : u"Quiet";
    FakeDevice* device = RelayedDevice(name.c_str(), post ? u"<PostErrorMessageForNonExistingTags>true"
                                                            u"</PostErrorMessageForNonExistingTags>"
                                                          : u"");
    FakeTag& location = Scan(*device, u"1.3.6.1.2.1.1.6.0", DATATYPE_STRING, 60000, false);
    FakeTag& missing = Scan(*device, u"1.3.6.1.2.1.1.99.0", DATATYPE_DWORD, 60000, false);
    FakeTag& upTime = Scan(*device, u"1.3.6.1.2.1.1.3.0", DATATYPE_DWORD, 60000, false);
    for (FakeTag* tag : {&location, &missing, &upTime}) host_->StartScan(*tag);
    ASSERT_TRUE(GotGood(location));
    ASSERT_TRUE(GotGood(upTime));
    ASSERT_TRUE(GotBad(missing));
    EXPECT_EQ(Requests(), (std::vector<RelayedRequest>{{0xA0, 3}, {0xA0, 2}}));
    EXPECT_EQ(LogCount(u"The UPS returned 'no such name' error on '1.3.6.1.2.1.1.99.0' in device 'Channel1." + name +
                       u"'. Deactivating '1.3.6.1.2.1.1.99.0'"),
              post ? 1u : 0u)
        << LogText();
    EXPECT_FALSE(device->GetErrorState());
  }
}

TEST_F(UpsSnmpdTest, AColumnWithRowsOneTwoAndFourWalksFourSteps) {
  FakeDevice* device = RelayedDevice(u"Device1");
  std::vector<FakeTag*> rows;
  for (const WCHAR* address : {u"1.3.6.1.2.1.1.9.1.3:1", u"1.3.6.1.2.1.1.9.1.3:2", u"1.3.6.1.2.1.1.9.1.3:4"}) {
    rows.push_back(&Scan(*device, address, DATATYPE_STRING, 60000, false));
  }
  for (FakeTag* tag : rows) host_->StartScan(*tag);
  for (FakeTag* tag : rows) ASSERT_TRUE(GotGood(*tag));
  EXPECT_EQ(Requests(), (std::vector<RelayedRequest>{kGetNext, kGetNext, kGetNext, kGetNext}));
  const int indexes[] = {1, 2, 4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(
        nx::text::Utf16ToUtf8(Last(*rows[static_cast<std::size_t>(i)]).text),
        SnmpTool("snmpget -v2c -c public -Oqv " + Agent() + " 1.3.6.1.2.1.1.9.1.3." + std::to_string(indexes[i])));
  }
}

// Two UPSes whose tags read the same column: each device walks it for its own rows, through a
// relay of its own.
TEST_F(UpsSnmpdTest, TwoDevicesOfOneChannelEachWalkTheColumnTheyShare) {
  nx::snmp_peers::SnmpRelay secondRelay(kSecondRelayAddress, kAgentAddress, agent_->Port());
  ASSERT_NE(secondRelay.Port(), 0);
  FakeDevice* first = RelayedDevice(u"Device1");
  FakeDevice* second = AddDevice(u"Device2", kSecondRelayId, Settings(secondRelay.Port()));
  FakeTag& firstRow = Scan(*first, u"1.3.6.1.2.1.2.2.1.2:1", DATATYPE_STRING, 60000, false);
  FakeTag& secondRow = Scan(*second, u"1.3.6.1.2.1.2.2.1.2:1", DATATYPE_STRING, 60000, false);
  host_->StartScan(firstRow);
  host_->StartScan(secondRow);
  ASSERT_TRUE(GotGood(firstRow)) << LogText();
  ASSERT_TRUE(GotGood(secondRow)) << LogText() << ::testing::PrintToString(secondRelay.Requests());
  EXPECT_EQ(Requests(), (std::vector<RelayedRequest>{kGetNext}));
  EXPECT_EQ(secondRelay.Requests(), (std::vector<RelayedRequest>{kGetNext}));
  const std::string ifDescr = SnmpTool("snmpget -v2c -c public -Oqv " + Agent() + " 1.3.6.1.2.1.2.2.1.2.1");
  EXPECT_EQ(nx::text::Utf16ToUtf8(Last(firstRow).text), ifDescr);
  EXPECT_EQ(nx::text::Utf16ToUtf8(Last(secondRow).text), ifDescr);
}

TEST_F(UpsSnmpdTest, AWriteLearnsTheSyntaxThenSetsAndTheAgentHasIt) {
  FakeDevice* device = RelayedDevice(u"Device1", u"", u"private");
  FakeTag& contact = Scan(*device, u"1.3.6.1.2.1.1.4.0", DATATYPE_STRING, 60000, false);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(u"ups-ops@example.test");
  EXPECT_EQ(Write(contact, value, 7), true);
  VariantClear(&value);
  EXPECT_EQ(Requests(), (std::vector<RelayedRequest>{kGet1, {0xA3, 1}}));
  EXPECT_EQ(SnmpTool("snmpget -v2c -c public -Oqv " + Agent() + " 1.3.6.1.2.1.1.4.0"), "ups-ops@example.test");
}

TEST_F(UpsSnmpdTest, AnAgentThatStopsAnsweringGetsEveryAttemptThenTheDeviceFails) {
  FakeDevice* device = RelayedDevice(u"Device1");
  device->attempts = 3;
  FakeTag& location = Scan(*device, u"1.3.6.1.2.1.1.6.0", DATATYPE_STRING, 60000);
  ASSERT_TRUE(GotGood(location));
  relay_->dropReplies = true;
  relay_->ClearRequests();
  host_->Rescan(location);
  ASSERT_TRUE(Until([&] { return device->GetErrorState(); }, 15s));
  EXPECT_EQ(Requests(), (std::vector<RelayedRequest>{kGet1, kGet1, kGet1}));
  EXPECT_TRUE(GotBad(location));
  relay_->dropReplies = false;
  host_->Rescan(location);
  ASSERT_TRUE(Until([&] { return !device->GetErrorState(); }, 15s)) << "the next request goes on a fresh socket";
}

TEST_F(UpsSnmpdTest, AnAgentsErrorStatusLogsItsMessageOncePerTag) {
  const struct {
    int status;
    std::u16string message;
  } kCases[] = {
      {3, u"UPS did not recognize the requested message for address '1.3.6.1.2.1.1.6.0' in device 'Channel1.D3'."},
      {5, u"The UPS returned 'General Error' for '1.3.6.1.2.1.1.6.0' in device 'Channel1.D5'"},
      {17, u"UPS returned unknown error for '1.3.6.1.2.1.1.6.0' in device 'Channel1.D17'. Error Number = 17."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.status);
    relay_->replyErrorStatus = c.status;
    const std::u16string name = u"D" + nx::text::Utf8ToUtf16(std::to_string(c.status));
    FakeDevice* device = RelayedDevice(name.c_str());
    FakeTag& location = Scan(*device, u"1.3.6.1.2.1.1.6.0", DATATYPE_STRING, 60000);
    ASSERT_TRUE(GotBad(location));
    host_->Rescan(location);
    ASSERT_TRUE(Until([&] { return location.reports.Count() >= 2; }));
    EXPECT_EQ(LogCount(c.message), 1u) << LogText();
    EXPECT_EQ(location.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
  }
  relay_->replyErrorStatus = 0;
}

TEST_F(UpsSnmpdTest, OverTcpScalarsAndAColumnReadTheSameValues) {
  FakeDevice* device = AddDevice(u"Device1", kAgentId, Settings(agent_->Port(), u"TCP"));
  FakeTag& location = Scan(*device, u"1.3.6.1.2.1.1.6.0", DATATYPE_STRING);
  FakeTag& services = Scan(*device, u"1.3.6.1.2.1.1.9.1.4:1", DATATYPE_DWORD);
  FakeTag& row = Scan(*device, u"1.3.6.1.2.1.1.9.1.3:2", DATATYPE_STRING);
  for (FakeTag* tag : {&location, &services, &row}) ASSERT_TRUE(GotGood(*tag));
  EXPECT_EQ(Last(location).text, u"test-rig");
  EXPECT_GE(Last(services).number, 0) << "sysORUpTime of the first row, TimeTicks";
  EXPECT_EQ(nx::text::Utf16ToUtf8(Last(row).text),
            SnmpTool("snmpget -v2c -c public -Oqv " + Agent() + " 1.3.6.1.2.1.1.9.1.3.2"));
}

}  // namespace
}  // namespace nx::upsnet::testing

namespace nx::snmp_peers {
void PrintTo(const RelayedRequest& r, std::ostream* out) {
  *out << std::hex << r.pduType << "/" << std::dec << r.bindings;
}
}  // namespace nx::snmp_peers
