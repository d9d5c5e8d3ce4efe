// Manual RTS on the fake port's simulated tick: every transmission, the request and the DLE ACK
// that answers the reply alike, waits, goes with RTS raised for the raise time and drops RTS
// after the drop time; the reply's timer stands still while RTS is up.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/ab_pccc/serlink/tests/fake_line_fixture.h"

namespace nx::serlink {
namespace {

using nx::driver_test::RtsChange;
using nx::driver_test::WaitUntil;
using nx::sim::Direction;
using nx::sim::RecordedFrame;
using test::Df1FakeLineTest;
using test::kPassMs;

class Df1ManualRtsTest : public Df1FakeLineTest {
 protected:
  nx::driver_test::FakePort& Port() {
    nx::driver_test::FakePort* port = host_->Ports().PortOfSlot(0);
    EXPECT_NE(port, nullptr);
    return *port;
  }
  std::vector<RecordedFrame> Frames(Direction direction) const {
    std::vector<RecordedFrame> frames;
    for (const RecordedFrame& frame : simulator_.Record().Events()) {
      if (frame.direction == direction) frames.push_back(frame);
    }
    return frames;
  }
};

// The station answers once RTS is down, as it would on the line.
TEST_F(Df1ManualRtsTest, TheRequestAndItsAcknowledgementEachWaitRaiseAndDrop) {
  simulator_.SetPlan(nx::sim::FaultPlan().On(1, {.kind = nx::sim::FaultKind::Late, .ms = 30}));
  plc_.SetWord(7, 0, 7);
  StartDriver(1000, 3);
  ManualRts(5, 20, 10);
  channel_->PaceTick(&host_->Tick(), kPassMs);
  nx::driver_test::FakeTag& integer = Tag(u"N7:0", DATATYPE_WORD);
  ASSERT_TRUE(WaitUntil([&] { return host_->Ports().PortOfSlot(0) != nullptr && Port().rts.Count() >= 4; }));
  channel_->PaceTick(nullptr, 0);
  ASSERT_TRUE(WaitUntil([&] { return integer.reports.Count() > 0; }));
  EXPECT_TRUE(integer.reports.Events().front().good);

  const std::vector<RtsChange> rts = Port().rts.Events();
  const std::vector<RecordedFrame> sent = Frames(Direction::ToDevice);
  const std::vector<RecordedFrame> answers = Frames(Direction::FromDevice);
  ASSERT_GE(sent.size(), 2u) << simulator_.Record().Dump();
  ASSERT_FALSE(answers.empty());
  EXPECT_TRUE(rts[0].raised && !rts[1].raised && rts[2].raised && !rts[3].raised);
  EXPECT_GT(sent[0].bytes.size(), 2u) << "the request";
  EXPECT_EQ(sent[1].bytes, (nx::sim::Bytes{0x10, 0x06})) << "its acknowledgement";
  // The raise time before each send; the drop time after it, then the pass that finds it over.
  EXPECT_EQ(sent[0].ms - rts[0].tick, 20u);
  EXPECT_EQ(rts[1].tick - sent[0].ms, 10u + kPassMs);
  EXPECT_GE(rts[2].tick, answers.back().ms + 5) << "the wait after the reply";
  EXPECT_EQ(sent[1].ms - rts[2].tick, 20u);
  EXPECT_EQ(rts[3].tick - sent[1].ms, 10u + kPassMs);
}

// The reply comes 25 ms after the request, past its 10 ms time-out but while RTS is still up:
// it is taken, and the request goes once.
TEST_F(Df1ManualRtsTest, TheReplyTimerStandsStillWhileRtsIsUp) {
  simulator_.SetPlan(nx::sim::FaultPlan().On(1, {.kind = nx::sim::FaultKind::Late, .ms = 25}));
  plc_.SetWord(7, 2, 22);
  StartDriver(10, 3);
  ManualRts(0, 20, 30);
  channel_->PaceTick(&host_->Tick(), kPassMs);
  nx::driver_test::FakeTag& integer = Tag(u"N7:2", DATATYPE_WORD);
  ASSERT_TRUE(WaitUntil([&] { return integer.reports.Count() > 0; }));
  channel_->PaceTick(nullptr, 0);
  EXPECT_TRUE(integer.reports.Events().front().good) << simulator_.Record().Dump();
  EXPECT_EQ(integer.reports.Events().front().number, 22);
  EXPECT_GT(Frames(Direction::ToDevice).size(), 0u);
  EXPECT_GT(Frames(Direction::ToDevice)[0].bytes.size(), 2u);
  for (std::size_t i = 1; i < Frames(Direction::ToDevice).size(); ++i) {
    EXPECT_NE(Frames(Direction::ToDevice)[i].bytes, Frames(Direction::ToDevice)[0].bytes) << "sent once\n"
                                                                                          << simulator_.Record().Dump();
  }
}

}  // namespace
}  // namespace nx::serlink
