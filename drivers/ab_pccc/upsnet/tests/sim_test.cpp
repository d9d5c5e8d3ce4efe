// The driver against a simulated agent that misbehaves as a fault plan says: a TCP answer in
// two pieces or hung up midway, an answer repeated or the one before sent again, another
// request ID, no answer, a datagram of 3,000 octets, and an adapter that cannot be bound.
#include <gtest/gtest.h>

#include <string>

#include "drivers/ab_pccc/upsnet/tests/ups_host.h"
#include "platform/text/utf.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/sim/snmp/snmp_agent_codec.h"
#include "tests/sim/sockets.h"

namespace nx::upsnet::testing {
namespace {

using namespace std::chrono_literals;

class UpsSimTest : public UpsHostTest {
 protected:
  void SetUp() override { StartHost(); }

  // A device of the simulated agent on `port` over `protocol`, reading sysDescr.0 once a minute.
  FakeTag& ReadAgent(std::uint16_t port, const std::u16string& protocol, int attempts) {
    const std::u16string id = nx::text::Utf8ToUtf16(Dotted(address_));
    FakeDevice* device = AddDevice(u"Device1", id, Settings(port, protocol));
    device->attempts = attempts;
    return Scan(*device, u"1.3.6.1.2.1.1.1.0", DATATYPE_STRING, 60000);
  }
  static std::string Dotted(std::uint32_t a) {
    return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 0xFF) + "." + std::to_string(a >> 8 & 0xFF) + "." +
           std::to_string(a & 0xFF);
  }
  std::size_t Good(const FakeTag& tag) {
    return tag.reports.CountIf([](const TagReport& r) { return r.good; });
  }

  const std::uint32_t address_ = sim::TestLoopbackAddress();
  sim::SnmpAgentCodec codec_;
  sim::Simulator simulator_{codec_};
};

TEST_F(UpsSimTest, FaultsOfTheAgentCostAttemptsButNoWrongValue) {
  const struct {
    const char* name;
    bool tcp;
    sim::FaultPlan plan;
    std::size_t requests;  // to read the value twice
  } kCases[] = {
      {"a TCP answer in two pieces is joined", true, sim::FaultPlan().On(1, {.kind = sim::FaultKind::Split, .ms = 30}),
       2},
      {"a TCP answer hung up midway is asked for again", true, sim::FaultPlan().On(1, {.kind = sim::FaultKind::HangUp}),
       3},
      {"a repeated answer is drained before the next request", false,
       sim::FaultPlan().On(1, {.kind = sim::FaultKind::RepeatedReply}), 2},
      {"the answer before, sent again, is dropped", false, sim::FaultPlan().On(2, {.kind = sim::FaultKind::StaleReply}),
       2},
      {"no answer is asked for again", false, sim::FaultPlan().On(1, {.kind = sim::FaultKind::Silent}), 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    sim::SnmpAgentCodec codec;
    sim::Simulator simulator(codec);
    simulator.SetPlan(c.plan);
    std::unique_ptr<sim::TcpServer> tcp;
    std::unique_ptr<sim::UdpServer> udp;
    std::uint16_t port = 0;
    if (c.tcp) {
      tcp = std::make_unique<sim::TcpServer>(simulator, address_, 0);
      port = tcp->Port();
    } else {
      udp = std::make_unique<sim::UdpServer>(simulator, address_, 0);
      port = udp->Port();
    }
    FakeTag& tag = ReadAgent(port, c.tcp ? u"TCP" : u"UDP", 2);
    ASSERT_TRUE(GotGood(tag)) << simulator.Record().Dump();
    host_->Rescan(tag);
    ASSERT_TRUE(Until([&] { return Good(tag) >= 2; })) << simulator.Record().Dump();
    for (const TagReport& report : tag.reports.Events()) {
      if (report.good) {
        EXPECT_EQ(report.text, u"fake agent");
      }
    }
    EXPECT_EQ(simulator.Record().Count(sim::Direction::ToDevice), c.requests) << simulator.Record().Dump();
    host_->Stop();
    StartHost();
  }
}

TEST_F(UpsSimTest, AnotherRequestIdIsAskedForAgainWithTheSameId) {
  simulator_.SetPlan(sim::FaultPlan().On(1, {.kind = sim::FaultKind::WrongSequence}));
  sim::UdpServer server(simulator_, address_, 0);
  FakeTag& tag = ReadAgent(server.Port(), u"UDP", 2);
  ASSERT_TRUE(GotGood(tag)) << simulator_.Record().Dump();
  const std::vector<sim::Bytes> requests = simulator_.Record().BytesOf(sim::Direction::ToDevice);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], requests[1]) << "the same request, its ID too";
}

TEST_F(UpsSimTest, ADatagramOf3000OctetsIsReadWhole) {
  codec_.valueOctets = 240;
  codec_.bindingCopies = 12;
  sim::UdpServer server(simulator_, address_, 0);
  FakeTag& tag = ReadAgent(server.Port(), u"UDP", 1);
  ASSERT_TRUE(GotGood(tag)) << simulator_.Record().Dump();
  EXPECT_EQ(Last(tag).text, std::u16string(240, u'x'));
  // The agent records its answer once it went, which the driver may have read by then.
  simulator_.Record().WaitForCount(sim::Direction::FromDevice, 1);
  const std::vector<sim::Bytes> answers = simulator_.Record().BytesOf(sim::Direction::FromDevice);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_GT(answers[0].size(), 3000u);
}

// An adapter this host does not have (192.0.2.1, a documentation address): the request fails to
// bind, which is logged once with the system's error, not again on the second try.
TEST_F(UpsSimTest, AnAdapterThatCannotBeBoundIsLoggedOnceWithItsError) {
  channel_->SetNetworkAdapter(u"Absent adapter [192.0.2.1]", 0xC0000201);
  sim::UdpServer server(simulator_, address_, 0);
  FakeTag& tag = ReadAgent(server.Port(), u"UDP", 2);
  ASSERT_TRUE(GotBad(tag)) << LogText();  // after both tries
  EXPECT_EQ(LogCount(u"Unable to bind to adapter: 'Absent adapter [192.0.2.1]'.  Connect failed. Winsock Err # 10049."),
            1u)
      << LogText();
  EXPECT_EQ(simulator_.Requests(), 0u);
}

}  // namespace
}  // namespace nx::upsnet::testing
