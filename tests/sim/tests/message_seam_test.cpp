// A simulator behind the message seam (an interface card's mailboxes) on a clock of the
// test's own: replies fall due at the times the plan gives, one message a piece, in the order
// of the requests, and the recorder holds both ways.
#include "tests/sim/message_seam.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "tests/sim/tests/toy_codec.h"
#include "tests/support/hex.h"

namespace nx::sim::test {
namespace {

using namespace std::chrono_literals;
using nx::test::Hex;

// The seam reads its time from now_, so time passes only when a test moves it and no test here has
// to sleep.
class MessageSeamTest : public ::testing::Test {
 protected:
  // The replies taken at each ms from now to `until`, with the ms they came at.
  std::vector<std::pair<std::uint64_t, Bytes>> TakeUntil(std::uint64_t until) {
    std::vector<std::pair<std::uint64_t, Bytes>> taken;
    // Steps 1 ms at a time and empties the seam at each step, so a reply is noted at the first ms
    // it is due. now_ ends at `until` + 1.
    for (; now_ <= until; ++now_) {
      while (auto reply = seam_.Take()) taken.emplace_back(now_, *reply);
    }
    return taken;
  }

  // The order of these members matters: the simulator refers to the codec, and the seam to the
  // simulator and the clock, so each is built after what it uses.
  ToyCodec codec_;
  Simulator simulator_{codec_};
  std::uint64_t now_ = 1000;
  MessageSeam seam_{simulator_, [this] { return now_; }};
};

TEST_F(MessageSeamTest, RepliesFallDueAsThePlanSaysOneMessageAPiece) {
  using Taken = std::vector<std::pair<std::uint64_t, Bytes>>;
  struct Case {
    const char* name;
    std::vector<Fault> faults;
    Taken expected;  // ms after the post
  };
  // A hang-up drops what would follow it: cut at 3 with a repeated reply, the answer is the first
  // three bytes and no second copy.
  const std::vector<Case> cases = {
      {"answered", {}, {{0, kAnswer}}},
      {"silent", {{.kind = FaultKind::Silent}}, {}},
      {"late", {{.kind = FaultKind::Late, .ms = 30}}, {{30, kAnswer}}},
      {"split", {{.kind = FaultKind::Split, .at = 2, .ms = 5}}, {{0, Hex("05 01")}, {5, Hex("07 11 1E")}}},
      {"bad check", {{.kind = FaultKind::BadCheck}}, {{0, Hex("05 01 07 11 E1")}}},
      {"echo", {{.kind = FaultKind::Echo}}, {{0, kRequest}, {0, kAnswer}}},
      {"hung up", {{.kind = FaultKind::HangUp, .at = 3}, {.kind = FaultKind::RepeatedReply}}, {{0, Hex("05 01 07")}}},
      {"another station first",
       {{.kind = FaultKind::OtherStation, .thenOwn = true}, {.kind = FaultKind::Late, .ms = 10}},
       {{10, Hex("05 02 07 11 1F")}, {10, kAnswer}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FaultPlan plan;
    // The cases share one simulator, whose count runs on, so the faults go on the number that the
    // next post will get.
    for (const Fault& fault : c.faults) plan.On(simulator_.Requests() + 1, fault);
    simulator_.SetPlan(plan);
    // Empties the record, so that the counts below belong to this case.
    simulator_.Record().Clear();
    const std::uint64_t posted = now_;
    seam_.Post(kRequest);
    // 100 ms is well past the longest delay in the table, 30 ms, so a reply too many would be seen
    // as well.
    Taken taken = TakeUntil(posted + 100);
    for (auto& [ms, bytes] : taken) ms -= posted;
    EXPECT_EQ(taken, c.expected) << simulator_.Record().Dump();
    EXPECT_EQ(seam_.Pending(), 0u);
    EXPECT_EQ(simulator_.Record().Count(Direction::ToDevice), 1u);
    EXPECT_EQ(simulator_.Record().Count(Direction::FromDevice), c.expected.size()) << simulator_.Record().Dump();
  }
}

// The second request comes 10 ms after the first and has no fault, but its answer must not
// overtake the one due at 50 ms. Both are taken at 50, in the order of the requests.
TEST_F(MessageSeamTest, ALateReplyHoldsBackTheRepliesToLaterRequests) {
  simulator_.SetPlan(FaultPlan().On(1, {.kind = FaultKind::Late, .ms = 50}));
  const std::uint64_t posted = now_;
  seam_.Post(kRequest);
  now_ += 10;
  seam_.Post(Hex("05 01 08 20 2E"));
  EXPECT_EQ(seam_.Pending(), 2u);
  const auto taken = TakeUntil(posted + 100);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0], std::pair(posted + 50, kAnswer));
  EXPECT_EQ(taken[1], std::pair(posted + 50, Hex("05 01 08 21 2F")));
}

TEST(MessageSeamSteadyTest, WaitAndTakeWaitsForALateReplyOnTheSteadyClock) {
  ToyCodec codec;
  Simulator simulator(codec);
  simulator.SetPlan(FaultPlan().On(1, {.kind = FaultKind::Late, .ms = 80}));
  // Without a clock argument the seam runs on real time. The limit of 20 ms ends well before the
  // 80 ms delay, and the 2 s leave room for a slow machine.
  MessageSeam seam(simulator);
  seam.Post(kRequest);
  EXPECT_FALSE(seam.WaitAndTake(20ms).has_value()) << "not yet due";
  EXPECT_EQ(seam.WaitAndTake(2s), kAnswer);
  EXPECT_FALSE(seam.WaitAndTake(0ms).has_value());
}

}  // namespace
}  // namespace nx::sim::test
