// The CNC framing and response check on the kit's datagram link against the simulated CNC
// over loopback UDP, with the faults of a CNC on a network.
#include "drivers/mitsubishi/mel_cnc_eth/cnc_link.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "drivers/kit/transport/sync_link.h"
#include "drivers/mitsubishi/tests/sim/melsec/cnc_controller.h"
#include "tests/sim/sockets.h"

namespace nx::mitsubishi::mel_cnc_eth {
namespace {

using sim::Fault;
using sim::FaultKind;
using Bytes = std::vector<std::uint8_t>;
using Outcome = std::variant<Bytes, kit::LinkFailure>;

constexpr melsec::CncRoute kRoute{};
// Device codes as the request frames carry them; the simulated CNC's memory is addressed by the
// same codes.
constexpr std::uint8_t kD = 0xA8;
constexpr std::uint8_t kM = 0x90;

struct Case {
  const char* name;
  std::vector<Fault> faults;
  Outcome want;  // the read data of D100-D101, or the failure
};

// The CNC's memory belongs to the fixture and outlives the servers and links, so values written
// through one link can be checked or read again later in the same test.
class CncLink : public ::testing::Test {
 protected:
  CncLink() {
    cnc.SetWord(kD, 100, 0x1234);
    cnc.SetWord(kD, 101, 0x5678);
  }

  // One read of D100-D101 with transaction `id` on a fresh link to a fresh server, the faults
  // on its first request.
  Outcome Read(const std::vector<Fault>& faults, std::uint8_t id, DWORD timeoutMs = 300) {
    // The server is built on the simulator and the simulator on the CNC, so destruction in reverse
    // order stops the server first.
    sim::Simulator simulator(cnc);
    sim::UdpServer server(simulator);
    sim::FaultPlan plan;
    for (const Fault& fault : faults) plan.On(1, fault);
    simulator.SetPlan(plan);
    // Two registers of two bytes each make the four bytes of data expected in the response.
    const melsec::CncRequest request = melsec::CncRead(kRoute, id, kD, 100, 2, 4);
    CncMatcher matcher;
    // The matcher needs the expectation before the request goes out, because the link judges
    // arriving datagrams by it.
    matcher.Expect(request.expect);
    kit::SyncLink<kit::DatagramClient> link(CncFramer(), matcher, CncLinkRules());
    const kit::SyncOutcome outcome = link.Request({.remote = server.Endpoint()}, request.bytes, timeoutMs);
    if (!outcome.replied) return outcome.why;
    const melsec::CncResponse response = melsec::CheckCncResponse(request.expect, outcome.reply);
    // Copied into a vector of its own, as the outcome holding the reply ends with this call.
    return Bytes(response.data.begin(), response.data.end());
  }

  sim::CncController cnc;
};

TEST_F(CncLink, FaultsOfTheNetworkAndTheCnc) {
  // Each word arrives low byte first: 0x1234 as 34 12, then 0x5678 as 78 56.
  const Bytes data{0x34, 0x12, 0x78, 0x56};
  // Stale answers are passed over and the right one behind them is still taken. Faulty frames end
  // the request with a reason: a length field larger than the datagram is Truncated, whereas a
  // frame cut at byte 31 is a BadReply. The 50 ms delay stays well within the 300 ms time-out.
  const std::vector<Case> cases{
      {"clean", {}, data},
      {"a stale transaction ID ahead in the same datagram",
       {{.kind = FaultKind::OwnFault, .custom = sim::CncController::kStaleInBurst}},
       data},
      {"a late answer to an earlier request first", {{.kind = FaultKind::StaleReply}}, data},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 50}}, data},
      {"silence", {{.kind = FaultKind::Silent}}, kit::LinkFailure::TimedOut},
      {"a device error",
       {{.kind = FaultKind::OwnFault, .value = 0x51, .custom = sim::CncController::kErrorCodeFault}},
       kit::LinkFailure::NoRetry},
      {"another mark", {{.kind = FaultKind::BadCheck}}, kit::LinkFailure::BadReply},
      {"another station", {{.kind = FaultKind::OtherStation}}, kit::LinkFailure::BadReply},
      {"a length past the datagram",
       {{.kind = FaultKind::Garble, .at = 19, .value = 0x10}},
       kit::LinkFailure::Truncated},
      {"cut short", {{.kind = FaultKind::HangUp, .at = 31}}, kit::LinkFailure::BadReply},
  };
  // Each case reads with its own transaction ID, from 1 for the first to 10 for the last.
  std::uint8_t id = 1;
  for (const Case& c : cases) EXPECT_EQ(Read(c.faults, id++), c.want) << c.name;
}

TEST_F(CncLink, TransactionIdsWrapAndBitsAndWordsAreWritten) {
  // The two ends of the one-byte ID, each on its own link, so neither value may be treated as
  // special.
  EXPECT_EQ(Read({}, 0xFF), (Outcome{Bytes{0x34, 0x12, 0x78, 0x56}}));
  EXPECT_EQ(Read({}, 0x00), (Outcome{Bytes{0x34, 0x12, 0x78, 0x56}}));
  sim::Simulator simulator(cnc);
  sim::UdpServer server(simulator);
  CncMatcher matcher;
  kit::SyncLink<kit::DatagramClient> link(CncFramer(), matcher, CncLinkRules());
  // Reuses one link and one matcher for several requests, so the expectation has to be replaced
  // before each send.
  const auto ask = [&](const melsec::CncRequest& request) {
    matcher.Expect(request.expect);
    return link.Request({.remote = server.Endpoint()}, request.bytes, 300).replied;
  };
  EXPECT_TRUE(ask(melsec::CncBitWrite(kRoute, 3, kM, 17, true)));
  EXPECT_TRUE(cnc.Bit(kM, 17));
  // Low byte first, so these two bytes store 0xABCD in D200.
  const Bytes word{0xCD, 0xAB};
  EXPECT_TRUE(ask(melsec::CncWordWrite(kRoute, 4, kD, 200, 1, word)));
  EXPECT_EQ(cnc.Word(kD, 200), 0xABCD);
  // The largest block read of words (this server's third request), a stale response of the
  // same size ahead of it.
  simulator.SetPlan(sim::FaultPlan().On(3, {.kind = FaultKind::OwnFault, .custom = sim::CncController::kStaleInBurst}));
  // 254 words make 508 bytes of data.
  const melsec::CncRequest block = melsec::CncRead(kRoute, 6, kD, 0, 254, 508);
  matcher.Expect(block.expect);
  const kit::SyncOutcome largest = link.Request({.remote = server.Endpoint()}, block.bytes, 300);
  ASSERT_TRUE(largest.replied);
  EXPECT_EQ(melsec::CheckCncResponse(block.expect, largest.reply).data.size(), 508u);
  // Reads the sixteen relays M16 to M31 as two bytes. M17, set by the bit write above, is the
  // second bit of the first byte, hence 0x02.
  const melsec::CncRequest bits = melsec::CncRead(kRoute, 5, kM, 16, 16, 2);
  matcher.Expect(bits.expect);
  const kit::SyncOutcome read = link.Request({.remote = server.Endpoint()}, bits.bytes, 300);
  ASSERT_TRUE(read.replied);
  EXPECT_EQ(melsec::CheckCncResponse(bits.expect, read.reply).data[0], 0x02);
}

}  // namespace
}  // namespace nx::mitsubishi::mel_cnc_eth
