// Agent discovery: the range walk with a recording probe (no datagram leaves loopback), the
// SNMP probe against a fake agent that answers wrongly on cue, over UDP and TCP, and against
// net-snmp's agent, also one that answers SNMPv1 only.
#include "drivers/snmp/drv_snmp/discovery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drivers/protocols/snmp_ber/snmp_message.h"
#include "drivers/snmp/drv_snmp/settings.h"
#include "platform/text/utf.h"
#include "tests/peers/snmp_agent_probe.h"
#include "tests/peers/snmpd_agent.h"
#include "tests/sim/peer.h"
#include "tests/sim/snmp/snmp_agent_codec.h"

namespace nx::snmp {
namespace {

using namespace std::chrono_literals;
using Reply = nx::sim::SnmpAgentCodec::Reply;

// Tests a scan through what it reports: the recorders override the callbacks of the discovery
// classes and keep each status, message or agent in a vector. RecordingScan also replaces the
// probe, so the walk over a range runs without a network, while RecordingSnmpScan keeps the real
// probe and needs a peer that listens. Scan returns when the walk is over, so the vectors can be
// read right after it. StartScan leaves the walk running on its own, and its test watches the
// peer's requests instead.
constexpr std::uint32_t Address(int a, int b, int c, int d) {
  // The casts come before the shifts because 192 << 24 does not fit a signed int. Address(127, 0,
  // 3, 7) gives 0x7F000307, so adding 1 moves to the next address, across octets too.
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(b) << 16 |
         static_cast<std::uint32_t>(c) << 8 | static_cast<std::uint32_t>(d);
}

// The range walk alone: each address handed to the probe is recorded.
class RecordingScan final : public CNetworkDiscovery {
 public:
  void ProbeAddress(std::uint32_t address, int retries) override {
    probed.push_back(address);
    // `this->` is needed, as the parameter hides the member of the same name.
    this->retries = retries;
    // Stop is called from inside a probe, so the walk has to notice it before the next address:
    // with 2 here, two addresses are recorded and no third.
    if (stopAfter != 0 && probed.size() == stopAfter) Stop();
  }
  void ShowStatus(const std::u16string& text) override { statuses.push_back(text); }
  void ShowMessage(const std::u16string& text) override { messages.push_back(text); }

  std::vector<std::uint32_t> probed;
  std::vector<std::u16string> statuses;
  std::vector<std::u16string> messages;
  // 0 lets the walk run to its end.
  std::size_t stopAfter = 0;
  // No scan passes -1, so this value means that no probe was made.
  int retries = -1;
};

TEST(SnmpDiscoveryRange, EveryAddressOnceWithoutTheZeroAndBroadcastEnds) {
  const struct {
    const char* what;
    std::uint32_t start;
    std::uint32_t end;
    std::vector<std::uint32_t> probed;
  } kCases[] = {
      {"from .254 to the next .1",
       Address(10, 0, 0, 254),
       Address(10, 0, 1, 1),
       {Address(10, 0, 0, 254), Address(10, 0, 1, 1)}},
      {"one address", Address(192, 168, 1, 10), Address(192, 168, 1, 10), {Address(192, 168, 1, 10)}},
      {"one address ending in .0", Address(10, 0, 1, 0), Address(10, 0, 1, 0), {}},
      {"up to 255.255.255.255",
       Address(255, 255, 255, 252),
       Address(255, 255, 255, 255),
       {Address(255, 255, 255, 252), Address(255, 255, 255, 253), Address(255, 255, 255, 254)}},
  };
  for (const auto& c : kCases) {
    RecordingScan scan;
    EXPECT_EQ(scan.Scan(c.start, c.end, 2), 0) << c.what;
    EXPECT_EQ(scan.probed, c.probed) << c.what;
    ASSERT_FALSE(scan.statuses.empty()) << c.what;
    EXPECT_EQ(scan.statuses.back(), u"Search completed") << c.what;
    EXPECT_TRUE(scan.messages.empty()) << c.what;
  }
}

// The two endings differ in their result: a reversed range gives 0 with a message and no probe, a
// stop gives 1 with the status "Search terminated".
TEST(SnmpDiscoveryRange, AStartAboveTheEndOrAStopEndsTheScan) {
  RecordingScan reversed;
  EXPECT_EQ(reversed.Scan(Address(10, 0, 0, 9), Address(10, 0, 0, 8), 1), 0);
  EXPECT_TRUE(reversed.probed.empty());
  EXPECT_EQ(reversed.messages, std::vector<std::u16string>{u"End address is lower than Start address"});

  RecordingScan stopped;
  stopped.stopAfter = 2;
  EXPECT_EQ(stopped.Scan(Address(10, 0, 0, 1), Address(10, 0, 0, 20), 3), 1);
  EXPECT_EQ(stopped.probed.size(), 2u);
  // The retry count given to Scan reaches the probe unchanged.
  EXPECT_EQ(stopped.retries, 3);
  EXPECT_EQ(stopped.statuses.back(), u"Search terminated");
}

// The SNMP scan, with its status lines and the agents it found recorded.
class RecordingSnmpScan final : public CSnmpDiscovery {
 public:
  // The join belongs in this destructor and not only in a base class: a scan still running calls
  // the overrides below, which write to vectors that are gone once this destructor has ended.
  ~RecordingSnmpScan() override { StopAndJoin(); }
  void ShowStatus(const std::u16string& text) override { statuses.push_back(text); }
  void AgentFound(const FoundAgent& agent) override { agents.push_back(agent); }
  int Found() const { return m_found; }

  std::vector<std::u16string> statuses;
  std::vector<FoundAgent> agents;
};

// The parameter is the discovery protocol; each test runs once over UDP and once over TCP.
class SnmpDiscoveryFakeAgentTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // Just one of the two peers is created, and the helpers below tell by the null pointer which
    // one is in use.
    if (GetParam() == kDiscoveryTcp) {
      tcp_ =
          std::make_unique<nx::sim::TcpPeer>(std::make_unique<nx::sim::SnmpAgentCodec>(), nx::sim::FaultPlan{}, kAgent);
      ASSERT_TRUE(tcp_->Transport().Listening());
    } else {
      udp_ =
          std::make_unique<nx::sim::UdpPeer>(std::make_unique<nx::sim::SnmpAgentCodec>(), nx::sim::FaultPlan{}, kAgent);
      ASSERT_TRUE(udp_->Transport().Listening());
    }
    scan_.protocol = GetParam();
    scan_.port = Port();
    scan_.timeoutMs = 300;
  }

  // Gives tests write access to the running agent, to set `reply` or `v1Only` between scans.
  // Dropping const is allowed because SetUp made the codec as a non-const object of this very
  // type.
  nx::sim::SnmpAgentCodec& Agent() {
    return const_cast<nx::sim::SnmpAgentCodec&>(
        static_cast<const nx::sim::SnmpAgentCodec&>(tcp_ ? tcp_->Sim().TheCodec() : udp_->Sim().TheCodec()));
  }
  std::uint16_t Port() const { return tcp_ ? tcp_->Port() : udp_->Port(); }
  std::vector<nx::sim::Bytes> Requests() const { return tcp_ ? tcp_->Received() : udp_->Received(); }

  static constexpr std::uint32_t kAgent = Address(127, 0, 3, 7);
  std::unique_ptr<nx::sim::TcpPeer> tcp_;
  std::unique_ptr<nx::sim::UdpPeer> udp_;
  // Declared after the peers and so destroyed before them: its scan is stopped and joined while
  // the agent still exists.
  RecordingSnmpScan scan_;
};

TEST_P(SnmpDiscoveryFakeAgentTest, AnAgentIsFoundWithV2cAndItsRowChosen) {
  scan_.Scan(kAgent, kAgent, 1);
  ASSERT_EQ(scan_.agents.size(), 1u);
  EXPECT_EQ(scan_.agents[0].address, u"127.0.3.7");
  EXPECT_EQ(scan_.agents[0].version, u"V2c");
  // The row's data holds the protocol, with 0x10000 added for v2c; a v1 row holds the protocol
  // alone. ApplyChosenAgent takes the same value apart again.
  EXPECT_EQ(scan_.agents[0].itemData, static_cast<DWORD>(GetParam()) + 0x10000u);
  const std::u16string name = GetParam() == kDiscoveryTcp ? u"tcp" : u"udp";
  const std::u16string port = nx::text::Utf8ToUtf16(std::to_string(Port()));
  // The whole list is compared, so a second round or a v1 attempt after the answer would fail
  // here, although one retry was allowed.
  EXPECT_EQ(scan_.statuses,
            (std::vector<std::u16string>{u"Trying " + name + u":127.0.3.7:" + port + u" SNMP Version 2c\r\n",
                                         u"Found SNMP Agent at " + name + u":127.0.3.7:" + port + u" using V2c\r\n",
                                         u"Search completed"}));
  EXPECT_EQ(scan_.Found(), 1);
}

TEST_P(SnmpDiscoveryFakeAgentTest, AnAgentOfV1OnlyIsTriedWithV2cThenFoundWithV1) {
  Agent().v1Only = true;
  scan_.Scan(kAgent, kAgent, 0);
  ASSERT_EQ(scan_.agents.size(), 1u);
  EXPECT_EQ(scan_.agents[0].version, u"V1");
  EXPECT_EQ(scan_.agents[0].itemData, static_cast<DWORD>(GetParam()));
  // Two attempts, the find and the completion: v1 is tried only after v2c went unanswered.
  ASSERT_EQ(scan_.statuses.size(), 4u);
  EXPECT_NE(scan_.statuses[0].find(u"SNMP Version 2c"), std::u16string::npos);
  EXPECT_NE(scan_.statuses[1].find(u"SNMP Version 1"), std::u16string::npos);
  EXPECT_NE(scan_.statuses[2].find(u"using V1"), std::u16string::npos);
}

TEST_P(SnmpDiscoveryFakeAgentTest, WrongRepliesAreNoAnswer) {
  for (const Reply reply : {Reply::WrongId, Reply::NotASequence, Reply::TwoOctetVersion, Reply::Silent}) {
    Agent().reply = reply;
    // The same scan object serves all four replies, so agents recorded by one pass must not count
    // in the next.
    scan_.agents.clear();
    scan_.Scan(kAgent, kAgent, 1);
    EXPECT_TRUE(scan_.agents.empty()) << static_cast<int>(reply);
    EXPECT_EQ(scan_.Found(), 0) << static_cast<int>(reply);
  }
  // Two rounds of v2c then v1, each request with an ID of its own.
  const auto requests = Requests();
  // Four kinds of reply, two rounds each (the first and one retry), two versions per round: 4 * 2
  // * 2 = 16.
  ASSERT_EQ(requests.size(), 16u);
  for (std::size_t i = 1; i < requests.size(); ++i) {
    // The numbering runs on across the four scans and does not restart with each.
    EXPECT_EQ(nx::sim::ReadSnmpRequest(requests[i]).requestId, nx::sim::ReadSnmpRequest(requests[i - 1]).requestId + 1);
  }
  // Version numbers as sent in the message: 1 is v2c, 0 is v1.
  EXPECT_EQ(nx::sim::ReadSnmpRequest(requests[0]).version, 1);
  EXPECT_EQ(nx::sim::ReadSnmpRequest(requests[1]).version, 0);
}

TEST_P(SnmpDiscoveryFakeAgentTest, RequestIdsWrapToOneAndALongCommunityGoesInLongForm) {
  Agent().reply = Reply::Silent;
  scan_.timeoutMs = 100;
  scan_.community = std::u16string(200, u'k');
  // The counter holds the last ID used: the first request gets 0x7FFFFFFF, the highest positive
  // 32-bit value, and the next gets 1, passing over 0.
  nx::snmp::SetRequestIdCounter(0x7FFFFFFE);
  scan_.Scan(kAgent, kAgent, 0);
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(nx::sim::ReadSnmpRequest(requests[0]).requestId, 0x7FFFFFFFu);
  EXPECT_EQ(nx::sim::ReadSnmpRequest(requests[1]).requestId, 1u);
  // Octet 0 is the tag and octet 1 starts the length. Lengths above 127 need BER's long form, and
  // 0x81 says that one length octet follows.
  EXPECT_EQ(requests[0][1], 0x81);
  EXPECT_EQ(nx::sim::ReadSnmpRequest(requests[0]).community, nx::sim::Bytes(200, 'k'));
}

TEST_P(SnmpDiscoveryFakeAgentTest, ClosingMidScanStopsTheProbeAtOnce) {
  Agent().reply = Reply::Silent;
  auto scan = std::make_unique<RecordingSnmpScan>();
  scan->protocol = GetParam();
  scan->port = Port();
  scan->timeoutMs = 5000;
  // Left alone, this would run for minutes: 11 rounds of two probes at 5 seconds each are 110
  // seconds for the first address.
  ASSERT_TRUE(scan->StartScan(kAgent, kAgent + 3, 10));
  const auto started = std::chrono::steady_clock::now();
  while (Requests().empty() && std::chrono::steady_clock::now() - started < 5s) std::this_thread::sleep_for(5ms);
  // A request has arrived, so the scan is now waiting for a reply, which is the state the close
  // has to interrupt.
  ASSERT_FALSE(Requests().empty());
  const auto closing = std::chrono::steady_clock::now();
  // Runs the destructor, which stops the scan and waits for its end, so the time measured includes
  // the join.
  scan.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - closing, 1s) << "well within one probe's time-out";
}

// The generator names the runs Udp and Tcp in place of the indexes 0 and 1.
INSTANTIATE_TEST_SUITE_P(Protocols, SnmpDiscoveryFakeAgentTest, ::testing::Values(kDiscoveryUdp, kDiscoveryTcp),
                         [](const auto& info) { return std::string(info.param == kDiscoveryTcp ? "Tcp" : "Udp"); });

TEST(SnmpDiscoveryChoice, TheRowSetsProtocolVersionPortAndTheScannedCommunity) {
  CSnmpDeviceProp settings(nullptr, nullptr, u"");
  SnmpDeviceSettings s = settings.Get();
  s.snmpCommunity = u"mine";
  settings.Set(s);
  // Cleared after the set-up, so that the flag seen next can come only from ApplyChosenAgent.
  settings.SetModified(false);
  // No 0x10000 in the data, hence SNMPv1.
  ApplyChosenAgent(kDiscoveryTcp, 1161, u"private", settings);
  EXPECT_TRUE(settings.IsModified());
  const SnmpDeviceSettings chosen = settings.Get();
  EXPECT_EQ(chosen.snmpProtocol, kProtocolTcp);
  EXPECT_EQ(chosen.snmpVersion, kSnmpVersion1);
  EXPECT_EQ(chosen.snmpPort, 1161);
  EXPECT_EQ(chosen.snmpCommunity, CString(u"private"));

  settings.SetModified(false);
  // The same choice again changes no value and must not mark the settings as modified.
  ApplyChosenAgent(kDiscoveryTcp, 1161, u"private", settings);
  EXPECT_FALSE(settings.IsModified()) << "nothing differs";
  ApplyChosenAgent(kDiscoveryUdp + 0x10000, 161, u"private", settings);
  EXPECT_EQ(settings.Get().snmpVersion, kSnmpVersion2c);
  EXPECT_EQ(settings.Get().snmpProtocol, kProtocolUdp);
}

// The estimate is (retries + 1) * 2 * timeout: 2 * 2 * 500 ms is 2.0 seconds, and 11 * 2 * 10000
// ms is 220.0 seconds.
TEST(SnmpDiscoveryEstimate, TwoProbesAWaitPerRound) {
  EXPECT_EQ(CSnmpDiscovery::EstimateText(500, 1), u"Maximum scan time per address: 2.0 seconds");
  EXPECT_EQ(CSnmpDiscovery::EstimateText(100, 0), u"Maximum scan time per address: 0.2 seconds");
  EXPECT_EQ(CSnmpDiscovery::EstimateText(10000, 10), u"Maximum scan time per address: 220.0 seconds");
}

// net-snmp's agents on 127.0.0.254 and 127.0.1.1, one port for both, and one of SNMPv1 only.
TEST(SnmpDiscoveryPeer, AScanAcrossTheEdgeFindsBothAgentsOverUdpAndTcp) {
  const std::uint32_t first = Address(127, 0, 0, 254);
  const std::uint32_t second = Address(127, 0, 1, 1);
  // A scan has a single port for its whole range, so both agents have to listen on the same one.
  std::uint16_t port = 0;
  for (int i = 0; i < 20 && port == 0; ++i) {
    const std::uint16_t candidate = nx::snmp_peers::FreeUdpPort(first);
    if (candidate != 0 && nx::snmp_peers::FreeUdpPort(second) != 0) port = candidate;
  }
  ASSERT_NE(port, 0);
  nx::snmp_peers::SnmpdAgent a({.address = first, .tcpToo = true, .excludedModules = {}, .port = port});
  nx::snmp_peers::SnmpdAgent b(
      {.address = second, .tcpToo = true, .excludedModules = {}, .port = port, .v1Only = true});
  // Both agents must be up before the scan; one that starts late would look like one that was not
  // found.
  ASSERT_TRUE(a.Ready());
  ASSERT_TRUE(b.Ready());
  for (const int protocol : {kDiscoveryUdp, kDiscoveryTcp}) {
    // A new recorder for each protocol, so the agents found over UDP do not count for TCP.
    RecordingSnmpScan scan;
    scan.protocol = protocol;
    scan.port = port;
    scan.timeoutMs = 300;
    scan.Scan(first, second, 0);
    ASSERT_EQ(scan.agents.size(), 2u) << protocol;
    // Agents are reported in address order, which lets the checks go by index.
    EXPECT_EQ(scan.agents[0].address, u"127.0.0.254");
    EXPECT_EQ(scan.agents[0].version, u"V2c");
    EXPECT_EQ(scan.agents[1].address, u"127.0.1.1");
    EXPECT_EQ(scan.agents[1].version, u"V1") << "a v1 access group";
    EXPECT_EQ(scan.agents[1].itemData, static_cast<DWORD>(protocol));
  }
}

}  // namespace
}  // namespace nx::snmp
