// The simulated CP module over UDP and TCP: plain and packed reads and writes, force lists,
// TI565 points, and its error replies.
#include "drivers/ti505/tests/sim/ti505/cp_module_505.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "drivers/protocols/ti505/camp_frames.h"
#include "drivers/protocols/ti505/force_list.h"
#include "drivers/protocols/ti505/packed_task_codes.h"
#include "platform/net/socket.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::sim {
namespace {

using namespace std::chrono_literals;
using ti505::CampReply;
using Kind = CampReply::Kind;

// A master's socket to a module served over `protocol`.
class CpModuleTest : public ::testing::TestWithParam<net::Protocol> {
 protected:
  // The server has to be running before the socket connects, since the endpoint comes from it.
  // Just one of the two servers is created in each run, and the other pointer stays null.
  void SetUp() override {
    if (GetParam() == net::Protocol::Udp) {
      udp = std::make_unique<UdpServer>(simulator);
      endpoint = udp->Endpoint();
    } else {
      tcp = std::make_unique<TcpServer>(simulator);
      endpoint = tcp->Endpoint();
    }
    ASSERT_EQ(net::Socket::Create(GetParam(), socket), 0);
    ASSERT_EQ(socket.Connect(endpoint, 1000ms, nullptr), 0);
  }

  // The reply to `frame`, up to its "]".
  std::string Exchange(const std::string& frame) {
    std::size_t sent = 0;
    EXPECT_EQ(socket.Send(frame.data(), frame.size(), sent), 0);
    std::string reply;
    // A reply over TCP may arrive in pieces, so this reads on until the closing bracket. A
    // timeout, an error or a closed connection ends the loop with whatever has come, and the
    // judging in the test then has to reject the incomplete text.
    while (reply.empty() || reply.back() != ']') {
      char buffer[2048];
      std::size_t received = 0;
      if (socket.Receive(buffer, sizeof buffer, received, 1000ms, nullptr) != 0 || received == 0) break;
      reply.append(buffer, received);
    }
    return reply;
  }

  // The order of the members matters: they are destroyed from the last to the first, so the socket
  // closes before the servers go, and the servers go before the simulator and the module they were
  // built on.
  CpModule505 module;
  Simulator simulator{module};
  std::unique_ptr<UdpServer> udp;
  std::unique_ptr<TcpServer> tcp;
  net::Endpoint endpoint;
  net::Socket socket;
};

TEST_P(CpModuleTest, PlainReadsAndWrites) {
  module.SetWord(1, 100, 0x1234);
  module.SetLong(37, 2, 0x40490FDB);
  const CampReply read = ti505::JudgeCampReadReply(Exchange(ti505::CampReadRequest({1, 100}, 2, 1)), {1, 100}, 2, 1);
  ASSERT_EQ(read.kind, Kind::Good);
  // Two words were asked for but only number 100 was set, so the second, 101, reads as 0.
  EXPECT_EQ(read.words, (std::vector<std::uint16_t>{0x1234, 0}));
  const CampReply wide = ti505::JudgeCampReadReply(Exchange(ti505::CampReadRequest({37, 2}, 2, 2)), {37, 2}, 2, 2);
  ASSERT_EQ(wide.kind, Kind::Good);
  // A long value comes back as two words, the more significant first.
  EXPECT_EQ(wide.words, (std::vector<std::uint16_t>{0x4049, 0x0FDB}));

  // The data is hex text, four digits to a word, so 200 receives 0xABCD and 201 receives 0x0102.
  const std::string write = ti505::CampWriteRequest({1, 200}, 2, "ABCD0102", 3);
  EXPECT_EQ(ti505::JudgeCampWriteReply(Exchange(write), {1, 200}, 2, 3).kind, Kind::Good);
  EXPECT_EQ(module.Word(1, 200), 0xABCD);
  EXPECT_EQ(module.Word(1, 201), 0x0102);
}

TEST_P(CpModuleTest, PackedSubRequestsAndForceLists) {
  module.SetWord(1, 1025, 77);
  module.SetLong(37, 1, 0x3F800000);
  // Only 193 has a forced entry; 194 is left empty so that the last sub-request gets the answer
  // for nothing forced.
  module.SetForced(193, {0x4005});
  const auto* v = ti505::FindPackedSegment(1, false);
  const auto* lpv = ti505::FindPackedSegment(37, false);
  const auto* ffx = ti505::FindPackedSegment(193, false);
  const auto* ffy = ti505::FindPackedSegment(194, false);
  const std::vector<std::string> subs = {
      ti505::PackedReadSubRequest(*ti505::LocatePacked(*v, 1025, false), 1),
      ti505::PackedReadSubRequest(*ti505::LocatePacked(*lpv, 1, true), 2),
      ti505::PackedWriteSubRequest(*ti505::LocatePacked(*v, 5, false), 0x0505, false),
      ti505::PackedForceListSubRequest(*ffx, false, 1),
      ti505::PackedForceListSubRequest(*ffy, false, 1),
  };
  // Entry i says how sub-reply i is to be judged, so this list must stay in the order of the
  // sub-requests above. Reads give the words they asked for, 1 and 2; the write and the force
  // lists give 0.
  const std::vector<ti505::PackedExpectation> expected = {{ti505::kTaskRead, 1},
                                                          {ti505::kTaskRead, 2},
                                                          {ti505::kTaskWrite, 0},
                                                          {ti505::kTaskBitForceList, 0},
                                                          {ti505::kTaskBitForceList, 0}};
  const auto reply = ti505::JudgePackedReply(Exchange(ti505::PackedRequest(subs, 4)), expected, 4);
  // Good here speaks for the packed frame as a whole; each sub-reply has its own kind besides.
  ASSERT_EQ(reply.kind, Kind::Good);
  EXPECT_EQ(reply.subReplies[0].words, std::vector<std::uint16_t>{77});
  EXPECT_EQ(reply.subReplies[1].words, (std::vector<std::uint16_t>{0x3F80, 0}));
  EXPECT_EQ(module.Word(1, 5), 0x0505);
  EXPECT_EQ(ti505::ForceListText(ti505::ForceList::Bits, reply.subReplies[3].words, false, 1, 1024),
            "<Start Address 00001>X:00005");
  EXPECT_EQ(reply.subReplies[4].kind, ti505::PackedSubReply::Kind::NoneForced);
}

TEST_P(CpModuleTest, ErrorReplies) {
  module.SetHighestNumber(1000);
  // The highest number is 1000, so 1001 is the first one beyond it.
  const CampReply beyond =
      ti505::JudgeCampReadReply(Exchange(ti505::CampReadRequest({1, 1001}, 1, 5)), {1, 1001}, 1, 5);
  EXPECT_EQ(beyond.kind, Kind::Error);
  EXPECT_EQ(beyond.errorCode, 131);

  std::string broken = ti505::CampReadRequest({1, 1}, 1, 6);
  // The frame ends in a bracket, so this changes the last character before it, the end of the
  // check. Choosing between '0' and '1' makes sure the character really differs from what it was.
  broken[broken.size() - 2] = broken[broken.size() - 2] == '0' ? '1' : '0';
  const CampReply bcc = ti505::JudgeCampReadReply(Exchange(broken), {1, 1}, 1, 6);
  EXPECT_EQ(bcc.kind, Kind::Error);
  // The module answers a failed check with an error reply and doesn't stay silent.
  EXPECT_EQ(bcc.errorCode, 116);

  FaultPlan plan;
  // Faults are planned by request number. The exchanges above have already been counted, so the
  // next request is the current count plus one, and any exchange added between here and the packed
  // request would take the fault instead.
  plan.On(simulator.Requests() + 1,
          Fault{.kind = FaultKind::OwnFault, .value = 0, .custom = CpModule505::kTaskErrorFault});
  simulator.SetPlan(plan);
  const std::vector<std::string> subs = {ti505::PackedReadSubRequest({0x7800, 1}, 1)};
  const auto task = ti505::JudgePackedReply(Exchange(ti505::PackedRequest(subs, 7)),
                                            std::vector<ti505::PackedExpectation>{{ti505::kTaskRead, 1}}, 7);
  // A task error belongs to one sub-reply, so the frame around it is still good.
  ASSERT_EQ(task.kind, Kind::Good);
  EXPECT_EQ(task.subReplies[0].kind, ti505::PackedSubReply::Kind::TaskError);
}

// Each TEST_P above runs once over UDP and once over TCP.
INSTANTIATE_TEST_SUITE_P(Transports, CpModuleTest, ::testing::Values(net::Protocol::Udp, net::Protocol::Tcp));

TEST(CpModule505, Ti565AnswersAWordAPoint) {
  // Built with true, the module answers points as a TI565 does. It is asked directly, without a
  // server or socket.
  CpModule505 module(true);
  module.SetPoint(6, 3, true);
  const std::string request = ti505::CampReadRequest({6, 1}, 4, 0);
  const Frames frames = module.Answer(std::span(reinterpret_cast<const std::uint8_t*>(request.data()), request.size()));
  ASSERT_EQ(frames.size(), 1U);
  const CampReply reply = ti505::JudgeCampReadReply(std::string(frames[0].begin(), frames[0].end()), {6, 1}, 4, 0);
  ASSERT_EQ(reply.kind, Kind::Good);
  // Points 1 to 4 were asked for and only 3 is on; each takes a whole word of the reply.
  EXPECT_EQ(reply.words, (std::vector<std::uint16_t>{0, 0, 1, 0}));
}

}  // namespace
}  // namespace nx::sim
