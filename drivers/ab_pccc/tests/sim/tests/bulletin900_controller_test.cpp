// The simulated Bulletin 900 controller: where a request ends on the line, the node it answers,
// reads over its image and the request counter, writes refused until communications writing
// is on, the attribute read, requests it does not take, and its own faults through the plan.
#include <gtest/gtest.h>

#include <string>

#include "drivers/ab_pccc/tests/sim/bulletin900/controller_sim.h"
#include "tests/sim/simulator.h"

namespace nx::sim {
namespace {

Bytes Framed(const std::string& body) {
  Bytes frame{0x02};
  frame.insert(frame.end(), body.begin(), body.end());
  frame.push_back(0x03);
  std::uint8_t check = 0;
  for (std::size_t i = 1; i < frame.size(); ++i) check ^= frame[i];
  frame.push_back(check);
  return frame;
}

Bytes Request(const std::string& command) { return Framed("05000" + command); }

std::string TextOf(const Frames& frames) {
  return frames.size() == 1 ? std::string(frames[0].begin() + 1, frames[0].end() - 2) : std::string("(none)");
}

TEST(Bulletin900ControllerTest, AnswersItsNodeOverItsImage) {
  Bulletin900Controller controller(5, "E5AK");
  controller.Set("C1", 0x0003, 1000);
  controller.Set("C1", 0x0004, -2);
  controller.CountRequestsAt("C3", 0x0000);

  const Bytes read = Request("0101C10003000002");
  EXPECT_EQ(controller.RequestLength(read), read.size());
  EXPECT_EQ(controller.RequestLength(Bytes(read.begin(), read.end() - 1)), 0u) << "the check still to come";
  EXPECT_EQ(controller.RequestLength(Bytes{0x00, 0x7F, 0x02, 0x30}), 2u) << "noise before STX";
  EXPECT_TRUE(controller.Addressed(read));
  EXPECT_FALSE(
      controller.Addressed(Framed("07000"
                                  "0101C10003000001")));

  EXPECT_EQ(TextOf(controller.Answer(read)),
            "0500000101"
            "0000"
            "000003E8FFFFFFFE");
  EXPECT_EQ(TextOf(controller.Answer(Request("0101C30000000001"))),
            "0500000101"
            "0000"
            "00000002")
      << "the second request counted";
  EXPECT_EQ(TextOf(controller.Answer(Request("0503"))),
            "0500000503"
            "0000"
            "E5AK      0028");

  const Bytes write = Request(
      "0102C10003000001"
      "0000007B");
  EXPECT_EQ(TextOf(controller.Answer(write)),
            "0500000102"
            "3003")
      << "communications writing is off";
  EXPECT_EQ(TextOf(controller.Answer(Request("30050001"))),
            "0500003005"
            "0000");
  EXPECT_TRUE(controller.WritingOn());
  EXPECT_EQ(TextOf(controller.Answer(write)),
            "0500000102"
            "0000");
  EXPECT_EQ(controller.Get("C1", 0x0003), 123);
  controller.Restart();
  EXPECT_FALSE(controller.WritingOn());

  Bytes badCheck = read;
  badCheck.back() ^= 0x01;
  EXPECT_TRUE(controller.Answer(badCheck).empty());
  EXPECT_EQ(TextOf(controller.Answer(Request("0101C10003000003"))),
            "0500000101"
            "1100")
      << "three elements";
  EXPECT_EQ(TextOf(controller.Answer(Request("0999"))),
            "0500000999"
            "0401");
}

TEST(Bulletin900ControllerTest, ItsOwnFaultsGoThroughThePlan) {
  Bulletin900Controller controller(5, "E5AK");
  Simulator simulator(controller);
  simulator.SetPlan(
      FaultPlan()
          .On(1, {.kind = FaultKind::OwnFault, .value = 0x10, .custom = Bulletin900Controller::kResponseCodeFault})
          .On(2, {.kind = FaultKind::OwnFault, .custom = Bulletin900Controller::kOversizeFault})
          .On(3, {.kind = FaultKind::OwnFault, .custom = Bulletin900Controller::kSilentModeWriteFault})
          .On(4, {.kind = FaultKind::OtherStation}));
  const auto answer = [&](const std::string& command) {
    const Schedule schedule = simulator.Handle(Request(command), 0);
    Bytes all;
    for (const auto& piece : schedule) all.insert(all.end(), piece.bytes.begin(), piece.bytes.end());
    return all;
  };
  const Bytes refused = answer("0101C10003000001");
  EXPECT_EQ(std::string(refused.begin() + 1, refused.end() - 2),
            "0500000101"
            "1001");
  EXPECT_GT(answer("0101C10003000001").size(), 40u);
  EXPECT_TRUE(answer("30050001").empty());
  EXPECT_TRUE(controller.WritingOn()) << "carried out, though unanswered";
  const Bytes other = answer("0101C10003000001");
  ASSERT_GT(other.size(), 3u);
  EXPECT_EQ(std::string(other.begin() + 1, other.begin() + 3), "06");
}

}  // namespace
}  // namespace nx::sim
