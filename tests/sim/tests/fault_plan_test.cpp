// The fault plan's schedule, and each fault applied to one answer of a small device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sim/simulator.h"
#include "tests/sim/tests/toy_codec.h"
#include "tests/support/hex.h"

namespace nx::sim::test {
namespace {

using nx::test::Hex;
using nx::test::ToHex;

// "+800 05 01 | +5 07 11 1E !": each piece's delay and bytes, "!" for a hang-up.
std::string Text(const Schedule& schedule) {
  // An empty schedule gives an empty string, which is how the table writes a silent device.
  std::string text;
  for (const Piece& piece : schedule) {
    if (!text.empty()) text += " | ";
    text += "+" + std::to_string(piece.afterMs) + " " + ToHex(piece.bytes) + (piece.hangUp ? " !" : "");
  }
  return text;
}

// Calls Shape directly, without a plan or a simulator. The request is length 5, station 1,
// sequence 7 and data 0x10 with the sum 0x1D; the toy device answers with data 0x11 and the sum
// 0x1E.
TEST(FaultShapeTest, EachFaultShapesTheAnswerAsNamed) {
  ToyCodec codec;
  const Bytes request = Hex("05 01 07 10 1D");
  // The answer before this one, with sequence 6. StaleReply sends it ahead of the device's own
  // answer.
  const Frames previous{Hex("05 01 06 11 1D")};
  struct Case {
    std::vector<Fault> faults;
    const char* expected;
  };
  // The last byte tells whether the check was made again. Garbling byte 3 turns 11 into EE and
  // leaves the sum 1E; with fixCheck the sum becomes 05+01+07+EE = FB. Changes of sequence and
  // station go through the codec, which sums again: sequence 8 gives 1F. Without a position, Split
  // and HangUp cut this five-byte answer after its third byte.
  const Case cases[] = {
      {{}, "+0 05 01 07 11 1E"},
      {{{.kind = FaultKind::Silent}}, ""},
      {{{.kind = FaultKind::OwnFault, .value = 0x99, .custom = 1}}, "+0 05 01 07 99 A6"},
      {{{.kind = FaultKind::Garble, .at = 3}}, "+0 05 01 07 EE 1E"},
      {{{.kind = FaultKind::Garble, .at = 3, .fixCheck = true}}, "+0 05 01 07 EE FB"},
      {{{.kind = FaultKind::BadCheck}}, "+0 05 01 07 11 E1"},
      {{{.kind = FaultKind::WrongSequence}}, "+0 05 01 08 11 1F"},
      {{{.kind = FaultKind::WrongSequence, .at = -1}}, "+0 05 01 06 11 1D"},
      {{{.kind = FaultKind::WrongSequence, .at = -1, .thenOwn = true}}, "+0 05 01 06 11 1D | +0 05 01 07 11 1E"},
      {{{.kind = FaultKind::OtherStation}}, "+0 05 02 07 11 1F"},
      {{{.kind = FaultKind::OtherStation, .thenOwn = true}}, "+0 05 02 07 11 1F | +0 05 01 07 11 1E"},
      {{{.kind = FaultKind::StaleReply}}, "+0 05 01 06 11 1D | +0 05 01 07 11 1E"},
      {{{.kind = FaultKind::RepeatedReply}}, "+0 05 01 07 11 1E | +0 05 01 07 11 1E"},
      {{{.kind = FaultKind::Echo}}, "+0 05 01 07 10 1D | +0 05 01 07 11 1E"},
      {{{.kind = FaultKind::NoiseBefore}}, "+0 00 FF 05 01 07 11 1E"},
      {{{.kind = FaultKind::NoiseAfter, .noise = {0x55}}}, "+0 05 01 07 11 1E 55"},
      {{{.kind = FaultKind::Late, .ms = 800}}, "+800 05 01 07 11 1E"},
      {{{.kind = FaultKind::Split, .at = 2, .ms = 5}}, "+0 05 01 | +5 07 11 1E"},
      {{{.kind = FaultKind::Split, .ms = 5}}, "+0 05 01 07 | +5 11 1E"},
      {{{.kind = FaultKind::ByteByByte, .ms = 3}}, "+0 05 | +3 01 | +3 07 | +3 11 | +3 1E"},
      {{{.kind = FaultKind::HangUp, .at = 2}}, "+0 05 01 !"},
      {{{.kind = FaultKind::HangUp}}, "+0 05 01 07 !"},
      // Faults together: late, then in pieces; garbled, hung up after the bad byte.
      {{{.kind = FaultKind::Split, .at = 1, .ms = 5}, {.kind = FaultKind::Late, .ms = 800}},
       "+800 05 | +5 01 07 11 1E"},
      {{{.kind = FaultKind::Garble, .at = 1}, {.kind = FaultKind::HangUp, .at = 3}, {.kind = FaultKind::ByteByByte}},
       "+0 05 | +0 FE | +0 07 !"},
      {{{.kind = FaultKind::Echo}, {.kind = FaultKind::HangUp, .at = 2}}, "+0 05 01 !"},
      {{{.kind = FaultKind::Echo}, {.kind = FaultKind::NoiseBefore}}, "+0 05 01 07 10 1D | +0 00 FF 05 01 07 11 1E"},
  };
  for (const Case& c : cases) {
    std::vector<Fault> faults = c.faults;
    // Shape is given the faults in the order of the FaultKind enumerators, whatever order a case
    // lists them in. That is why Split listed before Late still gives one delay of 800 ms and then
    // the two pieces. The stable sort keeps faults of the same kind in the order listed.
    std::stable_sort(faults.begin(), faults.end(), [](const Fault& a, const Fault& b) { return a.kind < b.kind; });
    std::string names;
    for (const Fault& fault : faults) names += Describe(fault) + "; ";
    // The toy codec's answer depends on the request alone, so the cases can share one codec
    // without affecting each other.
    EXPECT_EQ(Text(Shape(codec, request, codec.Answer(request), previous, faults)), c.expected) << names;
  }
}

TEST(FaultPlanTest, FaultsGoToTheRequestsScheduled) {
  FaultPlan plan;
  // For takes a first request and a count, so (2, 2) covers requests 2 and 3. On covers a single
  // request, and From runs on without an end.
  plan.For(2, 2, {.kind = FaultKind::Silent})
      .On(5, {.kind = FaultKind::Late, .ms = 10})
      .From(7, {.kind = FaultKind::Echo});
  // Added after the Echo that also covers request 7, yet expected before it below: FaultsOf sorts
  // by kind, not by the order of the calls.
  plan.On(7, {.kind = FaultKind::Silent});
  const auto kinds = [&](std::uint64_t request) {
    std::vector<FaultKind> found;
    for (const Fault& fault : plan.FaultsOf(request)) found.push_back(fault.kind);
    return found;
  };
  using K = FaultKind;
  EXPECT_TRUE(kinds(1).empty());
  EXPECT_EQ(kinds(2), std::vector<K>{K::Silent});
  EXPECT_EQ(kinds(3), std::vector<K>{K::Silent});
  EXPECT_TRUE(kinds(4).empty());
  EXPECT_EQ(kinds(5), std::vector<K>{K::Late});
  EXPECT_TRUE(kinds(6).empty());
  EXPECT_EQ(kinds(7), (std::vector<K>{K::Silent, K::Echo})) << "in the order they apply";
  // A request far past the others shows that From has no upper bound.
  EXPECT_EQ(kinds(1000), std::vector<K>{K::Echo});
}

// Two plans with equal settings must agree on each request even when asked from the last to the
// first. A generator that advanced with each call could not promise a fault that can be reproduced
// from its seed and request number.
TEST(FaultPlanTest, RandomFaultsFollowTheSeedAndTheRequestNumberAlone) {
  const std::vector<Fault> kinds{{.kind = FaultKind::Silent}, {.kind = FaultKind::BadCheck}, {.kind = FaultKind::Echo}};
  FaultPlan first;
  // The arguments are the seed, the chance of a fault, the kinds to pick from and the first
  // request that may get one.
  first.Random(1234, 0.5, kinds, 3);
  FaultPlan second;
  second.Random(1234, 0.5, kinds, 3);
  EXPECT_EQ(first.Seed(), std::optional<std::uint32_t>(1234));
  std::vector<int> seen(3);
  int faulty = 0;
  // The decrement in the condition makes the body run for 199 down to 0, so requests 0 to 2,
  // before the random part, are asked as well.
  for (std::uint64_t request = 200; request-- > 0;) {  // asked in another order: the same faults
    const auto a = first.FaultsOf(request);
    const auto b = second.FaultsOf(request);
    ASSERT_EQ(a.size(), b.size()) << request;
    if (request < 3) {
      EXPECT_TRUE(a.empty()) << "before the first request of the random part";
    }
    // Leaves out the requests without a fault before element 0 is read.
    if (a.empty()) continue;
    EXPECT_EQ(a[0].kind, b[0].kind) << request;
    ++faulty;
    // Maps the kind to its place in the list above: Silent 0, BadCheck 1, Echo 2.
    ++seen[a[0].kind == FaultKind::Silent ? 0 : a[0].kind == FaultKind::BadCheck ? 1 : 2];
  }
  // 197 requests may fail at a chance of 0.5, so about 98 faults are expected and about 33 of each
  // kind. The bounds are wide, and with a fixed seed the counts do not vary from run to run.
  EXPECT_GT(faulty, 60);
  EXPECT_LT(faulty, 140);
  for (const int count : seen) EXPECT_GT(count, 10);
  FaultPlan none;
  // A chance of 0 must never give a fault, even with kinds to choose from.
  none.Random(99, 0.0, kinds);
  for (std::uint64_t request = 1; request < 50; ++request) EXPECT_TRUE(none.FaultsOf(request).empty());
}

TEST(SimulatorTest, RecordsRequestsAndTheFaultsThatShapedTheirAnswers) {
  ToyCodec codec;
  Simulator simulator(codec);
  FaultPlan plan;
  // The stale reply goes on request 2 because it needs an answer before it to repeat.
  plan.On(2, {.kind = FaultKind::StaleReply});
  simulator.SetPlan(plan);
  const Schedule first = simulator.Handle(Hex("05 01 07 10 1D"), 10);
  const Schedule second = simulator.Handle(Hex("05 01 08 20 2E"), 20);
  EXPECT_EQ(Text(first), "+0 05 01 07 11 1E");
  EXPECT_EQ(Text(second), "+0 05 01 07 11 1E | +0 05 01 08 21 2F") << "the answer before goes again first";
  // Handle notes the request and returns what to send; an outgoing frame enters the record when
  // Sent is called for it. The first answer is not passed to Sent, so the record holds 2 frames
  // from the device, not 3.
  for (const Piece& piece : second) simulator.Sent(piece, 21);
  EXPECT_EQ(simulator.Requests(), 2u);
  EXPECT_EQ(simulator.Record().BytesOf(Direction::ToDevice),
            (std::vector<Bytes>{Hex("05 01 07 10 1D"), Hex("05 01 08 20 2E")}));
  EXPECT_EQ(simulator.Record().Count(Direction::FromDevice), 2u);
  EXPECT_EQ(simulator.Record().Dump(),
            "frames (-> to the device, <- from it):\n"
            "      10 ms  -> 05 01 07 10 1D\n"
            "      20 ms  -> 05 01 08 20 2E  [the answer before, again]\n"
            "      21 ms  <- 05 01 07 11 1E\n"
            "      21 ms  <- 05 01 08 21 2F\n");
}

// The plan counts the requests addressed to this device. Of the five frames handled, two are for
// station 9, so the faults on 1 and 2 fall on the second and fourth frames, and the fifth is
// answered normally.
TEST(SimulatorTest, AnswersInPlaceOfTheDeviceAndLeavesOtherStationsRequestsUncounted) {
  ToyCodec codec;
  Simulator simulator(codec);
  FaultPlan plan;
  plan.On(1, {.kind = FaultKind::OwnFault, .custom = 2}).On(2, {.kind = FaultKind::Silent});
  simulator.SetPlan(plan);
  EXPECT_TRUE(simulator.Handle(Hex("05 09 07 10 25"), 1).empty()) << "station 9's request";
  EXPECT_EQ(Text(simulator.Handle(Hex("05 01 07 10 1D"), 2)), "+0 15");
  // Fault 2 comes from AnswerInstead, so Answer, which counts the requests carried out, is not
  // reached.
  EXPECT_EQ(codec.answered, 0) << "a NAK in place of the device: the request is not carried out";
  EXPECT_TRUE(simulator.Handle(Hex("05 09 07 10 25"), 3).empty());
  EXPECT_TRUE(simulator.Handle(Hex("05 01 07 10 1D"), 4).empty()) << "this device's second request";
  EXPECT_EQ(Text(simulator.Handle(Hex("05 01 07 10 1D"), 5)), "+0 05 01 07 11 1E");
  // Requests leaves out station 9's frames, while the record keeps all five and marks the foreign
  // ones with a note.
  EXPECT_EQ(simulator.Requests(), 3u);
  EXPECT_EQ(simulator.Record().Count(Direction::ToDevice), 5u) << simulator.Record().Dump();
  EXPECT_EQ(simulator.Record().Events()[0].note, "for another device");
}

}  // namespace
}  // namespace nx::sim::test
