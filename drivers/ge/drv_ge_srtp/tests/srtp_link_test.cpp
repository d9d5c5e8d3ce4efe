// A device's connection driven on the test's thread against the simulated controller over
// loopback: the start-up exchanges before the first request and after each new connection,
// their message forms, a controller that refuses the first start-up frame, a reply of another
// sequence number, and a reply split across segments.
#include "drivers/ge/drv_ge_srtp/srtp_link.h"

#include <gtest/gtest.h>

#include "drivers/ge/tests/sim/ge/srtp_controller.h"
#include "drivers/kit/transport/sync_link.h"
#include "drivers/protocols/ge/srtp_frames.h"
#include "tests/sim/sockets.h"

namespace nx::ge::srtp {
namespace {

namespace ge = nx::protocols::ge;
using sim::Bytes;
using sim::Direction;
using sim::FaultKind;

constexpr DWORD kReplyMs = 1000;

class SrtpLinkTest : public ::testing::Test {
 protected:
  SrtpLinkTest() : simulator_(plc_) {
    plc_.SetWord(0x08, 99, 0x1234);
    link_.TheLink().SetSession(&session_);
  }

  kit::SyncOutcome ReadR100() {
    ge::SrtpFrame frame = ge::BuildSrtpRead({ge::SrtpMemory::Plain, 0x08, 99, 1}, {});
    ge::SetSrtpSequence(frame, matcher_.NewSequence());
    return link_.Request(peer_, frame, kReplyMs);
  }

  static void ExpectR100(const kit::SyncOutcome& outcome) {
    ASSERT_TRUE(outcome.replied);
    const ge::SrtpReply reply = ge::ParseSrtpReply(outcome.reply);
    ASSERT_EQ(reply.kind, ge::SrtpReplyKind::InHeader);
    const Bytes data = ge::SrtpReplyData(reply, false);
    EXPECT_EQ(data[0], 0x34);
    EXPECT_EQ(data[1], 0x12);
  }

  sim::SrtpController plc_;
  sim::Simulator simulator_;
  sim::TcpServer server_{simulator_};
  const kit::LinkPeer peer_{.remote = server_.Endpoint()};
  SrtpFramer framer_;
  SrtpMatcher matcher_;
  SrtpSession session_;
  kit::SyncLink<kit::StreamClient> link_{framer_, matcher_, SrtpLinkRules(2000)};
};

TEST_F(SrtpLinkTest, TheStartUpExchangesGoBeforeTheFirstRequestOfEachConnection) {
  session_.SetStartUpType(ge::kSrtpStartUpNew);
  ExpectR100(ReadR100());
  ExpectR100(ReadR100());
  const auto sent = simulator_.Record().BytesOf(Direction::ToDevice);
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0], Bytes(56, 0));
  EXPECT_EQ(sent[1][0], ge::kSrtpStartUpNew);
  EXPECT_EQ(sent[2][42], 0x04);
  EXPECT_EQ(plc_.StartUpTypes(), (std::vector<std::uint8_t>{ge::kSrtpStartUpNew}));

  // A new connection takes the form of its own moment.
  link_.Close();
  session_.SetStartUpType(ge::kSrtpStartUpClassic);
  ExpectR100(ReadR100());
  EXPECT_EQ(plc_.StartUpTypes(), (std::vector<std::uint8_t>{ge::kSrtpStartUpNew, ge::kSrtpStartUpClassic}));
}

TEST_F(SrtpLinkTest, ARefusedStartUpSendsNoRequestAndTheNextOneConnectsAgain) {
  sim::FaultPlan plan;
  plan.On(1, {.kind = FaultKind::OwnFault, .custom = sim::SrtpController::kBadHelloFault});
  simulator_.SetPlan(plan);
  const kit::SyncOutcome refused = ReadR100();
  EXPECT_FALSE(refused.replied);
  EXPECT_EQ(refused.why, kit::LinkFailure::SetUpFailed);
  EXPECT_EQ(simulator_.Record().BytesOf(Direction::ToDevice).size(), 1u) << "no start-up frame, no request";
  ExpectR100(ReadR100());
  EXPECT_EQ(server_.connections.load(), 2);
}

TEST_F(SrtpLinkTest, AReplyOfAnotherSequenceFailsTheTryAndASplitOneIsWhole) {
  sim::FaultPlan plan;
  plan.On(3, {.kind = FaultKind::WrongSequence, .at = 5})
      .On(4, {.kind = FaultKind::Split, .at = 30, .ms = 20})
      .On(5, {.kind = FaultKind::OwnFault, .value = 10, .custom = sim::SrtpController::kLongDataFault});
  simulator_.SetPlan(plan);
  const kit::SyncOutcome wrong = ReadR100();
  EXPECT_FALSE(wrong.replied);
  EXPECT_EQ(wrong.why, kit::LinkFailure::BadReply);
  ExpectR100(ReadR100());
  // A data length beyond what came: the reply never completes within the time-out.
  EXPECT_FALSE(ReadR100().replied);
}

}  // namespace
}  // namespace nx::ge::srtp
