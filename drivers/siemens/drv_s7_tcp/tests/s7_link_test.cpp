// A device's connection on the kit's stream client, driven on the calling thread as the
// driver's connection thread drives it, against the simulated S7 controller and NetLink gateway
// over loopback: the ISO connection and the setup before the first job, the TSAPs of each
// model, stale and later PDU references, a refused setup that starts again from the ISO
// connection, an oversized TPKT, and the release of a NetLink station.
#include "drivers/siemens/drv_s7_tcp/s7_link.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/kit/transport/sync_link.h"
#include "drivers/protocols/s7/netlink_frames.h"
#include "drivers/protocols/s7/s7_messages.h"
#include "drivers/siemens/drv_s7_tcp/models.h"
#include "drivers/siemens/tests/sim/s7/netlink_gateway.h"
#include "drivers/siemens/tests/sim/s7/s7_device.h"
#include "tests/sim/sockets.h"
#include "tests/support/wait_until.h"

namespace nx::s7tcp {
namespace {

namespace s7 = nx::protocols::s7;
using sim::Bytes;
using sim::Direction;
using sim::FaultKind;

constexpr DWORD kReplyMs = 1000;

// Nothing is connected until a test calls Open and then Read, so a test can set its fault plan and
// choose its partner first.
class S7LinkTest : public ::testing::Test {
 protected:
  S7LinkTest() : simulator_(device_) { device_.SetArea(0x84, 1, {0x12, 0x34, 0x56, 0x78}); }

  // Call it once a test: a second call would destroy the session while the old link still pointed
  // at it.
  void Open(const S7Partner& partner) {
    session_ = std::make_unique<S7Session>(partner, references_);
    link_ = std::make_unique<kit::SyncStreamClient>(TpktFramer(), matcher_, S7LinkRules(2000, 30000));
    link_->TheLink().SetSession(session_.get());
  }

  // Reads the first two bytes of data block 1 and needs Open first. The caller passes the
  // reference so that it can check the reply against it afterwards.
  kit::SyncOutcome Read(std::uint16_t reference) {
    const s7::ItemAddress item{.count = 2, .dataBlock = 1, .area = 0x84, .address = 0};
    return link_->Request(peer_, s7::ReadVarJob(reference, std::span(&item, 1)), kReplyMs);
  }

  // The whole packet, TPKT header included. The index starts at 0 while fault plans count from 1,
  // so Sent(2) is the plan's request 3; at() throws if fewer were sent.
  Bytes Sent(std::size_t index) const { return simulator_.Record().BytesOf(Direction::ToDevice).at(index); }

  sim::S7DeviceCodec device_;
  sim::Simulator simulator_;
  sim::TcpServer server_{simulator_};
  const kit::LinkPeer peer_{.remote = server_.Endpoint()};
  // Shared by the session, for its setup, and by the tests, for their jobs.
  PduReferences references_{false};
  S7ReplyMatcher matcher_{false};
  std::unique_ptr<S7Session> session_;
  std::unique_ptr<kit::SyncStreamClient> link_;  // after the session it holds
};

TEST_F(S7LinkTest, TheIsoConnectionAndTheSetupGoBeforeTheFirstJob) {
  Open(PartnerOf(kS7300, 0, 0, 3, 0, 2));
  // The job's reference is taken before the setup, which the link sends first, takes its own.
  const std::uint16_t reference = references_.Next();
  const kit::SyncOutcome outcome = Read(reference);
  ASSERT_TRUE(outcome.replied);
  const s7::JobReply reply = s7::CheckJobReply(outcome.reply, kCotpSourceReference, reference, s7::kFunctionRead, 1);
  ASSERT_EQ(reply.verdict, s7::ReplyVerdict::Good);
  const auto items = s7::ReadItems(reply.data, 1);
  EXPECT_EQ(Bytes(items[0].value.begin(), items[0].value.end()), (Bytes{0x12, 0x34}));
  const Bytes request = Sent(0);
  // Byte 5 is the COTP type, after 4 bytes of TPKT and the COTP length; 0xE0 is a connection
  // request.
  EXPECT_EQ(request[5], 0xE0);
  // The called TSAP is the packet's last parameter: 0x03 for the link type, then the rack and slot
  // as 0 * 32 + 2 = 0x02.
  EXPECT_EQ(Bytes(request.begin() + 20, request.end()), (Bytes{0x03, 0x02})) << "PC, rack 0, slot 2";
  const Bytes setup = Sent(1);
  // The S7 function follows 4 bytes of TPKT, 3 of COTP and 10 of S7 header; 0xF0 is the setup. The
  // PDU size is its last word, 0x00F0 = 240.
  EXPECT_EQ(setup[17], 0xF0);
  EXPECT_EQ(Bytes(setup.begin() + 23, setup.end()), (Bytes{0x00, 0xF0})) << "a PDU of 240";
}

TEST_F(S7LinkTest, EachModelCallsItsTsap) {
  // The link type 3 is the high byte, and rack 1, slot 3 give 1 * 32 + 3 = 35 = 0x23.
  EXPECT_EQ(PartnerOf(kS7400, 0, 0, 3, 1, 3).calledTsap, 0x0323);
  // An S7-200 takes both TSAPs as configured; the link type, rack and slot passed here leave no
  // trace in them.
  const S7Partner s7200 = PartnerOf(kS7200, 0x4D57, 0x4D57, 3, 0, 2);
  EXPECT_EQ(s7200.callingTsap, 0x4D57);
  EXPECT_EQ(s7200.calledTsap, 0x4D57);
  EXPECT_TRUE(PartnerOf(kNetLinkS7300, 0, 0, 3, 0, 2).netLink);
  Open(s7200);
  ASSERT_TRUE(Read(references_.Next()).replied);
  const Bytes request = Sent(0);
  // The calling TSAP's value is at bytes 16 and 17, the called one's at 20 and 21.
  EXPECT_EQ(Bytes(request.begin() + 16, request.begin() + 18), (Bytes{0x4D, 0x57}));
  EXPECT_EQ(Bytes(request.begin() + 20, request.end()), (Bytes{0x4D, 0x57}));
}

// A reference behind the job's can be a late answer to an earlier job, so the link drops it and
// keeps waiting. One ahead of it answers nothing that was asked, and fails the job at once.
TEST_F(S7LinkTest, AStaleReferenceIsSkippedAndALaterOneFails) {
  // Requests: 1 connect, 2 setup, 3 and 4 reads.
  simulator_.SetPlan(sim::FaultPlan()
                         .On(3, {.kind = FaultKind::WrongSequence, .at = -1, .thenOwn = true})
                         .On(4, {.kind = FaultKind::WrongSequence, .at = 1}));
  Open(PartnerOf(kS7300, 0, 0, 3, 0, 2));
  // The fault's -1 is relative to this reference: the stale reply comes first, then the job's own,
  // and the link must return the second.
  const std::uint16_t reference = references_.Next();
  const kit::SyncOutcome skipped = Read(reference);
  ASSERT_TRUE(skipped.replied);
  EXPECT_EQ(s7::CheckJobReply(skipped.reply, 1, reference, s7::kFunctionRead, 1).verdict, s7::ReplyVerdict::Good);
  const kit::SyncOutcome later = Read(references_.Next());
  EXPECT_FALSE(later.replied);
  EXPECT_EQ(later.why, kit::LinkFailure::BadReply);
}

// The refused setup is request 2, so the job behind it is never sent, and the next job begins with
// a new connection as request 3.
TEST_F(S7LinkTest, ARefusedSetupStartsAgainFromTheIsoConnection) {
  simulator_.SetPlan(
      sim::FaultPlan().On(2, {.kind = FaultKind::OwnFault, .value = 0x81, .custom = sim::S7DeviceCodec::ErrorClass}));
  Open(PartnerOf(kS7300, 0, 0, 3, 0, 2));
  const kit::SyncOutcome refused = Read(references_.Next());
  EXPECT_FALSE(refused.replied);
  EXPECT_EQ(refused.why, kit::LinkFailure::SetUpFailed);
  ASSERT_TRUE(session_->LastFault().has_value());
  // Steps count from 0: the ISO connection is 0 and the setup 1.
  EXPECT_EQ(session_->LastFault()->step, 1u);
  EXPECT_EQ(session_->LastFault()->errorClass, 0x81);
  ASSERT_TRUE(Read(references_.Next()).replied);
  EXPECT_EQ(Sent(2)[5], 0xE0) << "a new ISO connection after the refusal";
  // A setup that succeeds clears the fault, so LastFault describes the latest attempt and not an
  // older one.
  EXPECT_FALSE(session_->LastFault().has_value());
}

TEST_F(S7LinkTest, AnOversizedTpktFailsTheReply) {
  // The third request's answer claims 4,096 bytes more than a packet may hold.
  simulator_.SetPlan(sim::FaultPlan().On(3, {.kind = FaultKind::Garble, .at = 2, .value = 0x10}));
  Open(PartnerOf(kS7300, 0, 0, 3, 0, 2));
  // Byte 2 is the high byte of the TPKT length, where 0x10 stands for 16 * 256 = 4,096. With a
  // length it cannot accept, the link fails the job as a bad reply rather than wait for the bytes.
  const kit::SyncOutcome oversized = Read(references_.Next());
  EXPECT_FALSE(oversized.replied);
  EXPECT_EQ(oversized.why, kit::LinkFailure::BadReply);
  EXPECT_TRUE(Read(references_.Next()).replied) << "the next job goes on";
}

TEST(S7NetLinkTest, AStationIsReadAndReleasedBeforeTheLinkCloses) {
  sim::NetLinkGatewayCodec gateway;
  gateway.SetArea(2, '1', 10, {0x11, 0x22});
  sim::Simulator simulator(gateway);
  sim::TcpServer server(simulator);
  const kit::LinkPeer peer{.remote = server.Endpoint()};
  PduReferences references(true);
  S7ReplyMatcher matcher(true);
  // Declared before the link, which keeps a pointer to it, so that it is destroyed after the link.
  S7Session session(PartnerOf(kNetLinkS7300, 0, 0, 3, 0, 2), references);
  kit::SyncStreamClient link(NetLinkFramer(), matcher, S7LinkRules(2000, 30000));
  link.TheLink().SetSession(&session);
  // Two bytes from offset 0 of data block 10; the item is empty for a memory class NetLink cannot
  // read, which a data block is not.
  const s7::NetLinkItem item = *s7::NetLinkItemOf(s7::MemoryClass::DataBlock, 10, 0, 2);
  const kit::SyncOutcome read =
      link.Request(peer, s7::NetLinkJob(item, static_cast<std::uint8_t>(references.Next()), 2, false), kReplyMs);
  ASSERT_TRUE(read.replied);
  // Current() is still the job's reference because nothing drew another after it. On a direct link
  // the setup would, so the tests there keep the number from Next().
  const s7::NetLinkReply reply = s7::CheckNetLinkReply(read.reply, static_cast<std::uint8_t>(references.Current()),
                                                       s7::NetLinkFunction::DataBlock, false);
  EXPECT_EQ(Bytes(reply.data.begin(), reply.data.end()), (Bytes{0x11, 0x22}));
  // The release must come before Close, while there is still a connection to carry it.
  session.ReleaseStation(2);
  link.Close();
  // The gateway receives the release over loopback in its own time, so the test waits for it
  // instead of looking once.
  EXPECT_TRUE(nx::test::WaitUntil([&] { return !gateway.Released().empty(); }));
  EXPECT_EQ(gateway.Released(), std::vector<std::uint8_t>{2});
}

TEST(S7References, NetLinkReferencesWrapAfter255) {
  PduReferences direct(false);
  PduReferences netLink(true);
  // The first reference is 1, so 255 calls leave both counters at 255. NetLink has one byte for it
  // and goes on at 0; a direct link has 16 bits and goes on at 256.
  for (int i = 0; i < 255; ++i) {
    direct.Next();
    netLink.Next();
  }
  EXPECT_EQ(direct.Next(), 256);
  EXPECT_EQ(netLink.Next(), 0);
}

}  // namespace
}  // namespace nx::s7tcp
