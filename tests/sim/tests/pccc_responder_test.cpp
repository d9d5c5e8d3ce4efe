#include "tests/sim/pccc/pccc_responder.h"

#include <gtest/gtest.h>

#include "drivers/protocols/pccc/messages.h"
#include "tests/sim/message_seam.h"
#include "tests/sim/simulator.h"

namespace nx::sim {
namespace {

using pccc::CheckReply;
using pccc::ReplyCause;

constexpr pccc::MessageHeader kHeader{1, 0, 0x0021};

TEST(PcccResponder, ServesTheReadsAndWritesOfEveryModel) {
  PcccResponder plc;
  plc.AddFile(7, 20);
  plc.AddFile(4, 9, 3);
  const std::uint8_t word1234[] = {0xD2, 0x04};
  const std::uint8_t bit5[] = {0x20, 0x00};
  const std::uint8_t twoWords[] = {0x11, 0x00, 0x22, 0x00};
  struct Case {
    const char* name;
    Bytes request;
    unsigned file;
    std::size_t word;
    std::uint16_t expected;
  };
  const Case cases[] = {
      {"masked write of a word", pccc::BuildTypedMaskedWrite(kHeader, {7, 0x89, 2, 0, 0xFFFF, word1234}), 7, 2, 1234},
      {"masked write of a bit keeps the rest", pccc::BuildTypedMaskedWrite(kHeader, {7, 0x89, 2, 0, 0x0020, bit5}), 7,
       2, 1234 | 0x20},
      {"T4:1.PRE is word 4", pccc::BuildTypedMaskedWrite(kHeader, {4, 0x86, 1, 1, 0xFFFF, word1234}), 4, 4, 1234},
      {"PLC-5 word range write", pccc::BuildWordRangeWrite(kHeader, {2, pccc::kLevelFileElement, 7, 10, 0, twoWords}),
       7, 11, 0x22},
      {"PLC-5 read-modify-write", pccc::BuildReadModifyWrite(kHeader, {pccc::kLevelFileElement, 7, 10, 0, 0xFF00, 0x5}),
       7, 10, 0x05},
      {"PLC-5 sub-element write", pccc::BuildReadModifyWrite(kHeader, {pccc::kLevelFileElementSub, 4, 2, 2, 0, 77}), 4,
       8, 77},
  };
  for (const Case& c : cases) {
    const Frames reply = plc.Answer(c.request);
    ASSERT_EQ(reply.size(), 1u) << c.name;
    EXPECT_EQ(CheckReply(reply[0], kHeader.tns, std::nullopt).cause, ReplyCause::Ok) << c.name;
    EXPECT_EQ(plc.Word(c.file, c.word), c.expected) << c.name;
  }
  for (const Bytes& read :
       {pccc::BuildTypedRead(kHeader, 7, 0x89, 10, 4), pccc::BuildWordRangeRead(kHeader, 7, 10, 4)}) {
    const Frames reply = plc.Answer(read);
    const auto verdict = CheckReply(reply.at(0), kHeader.tns, 4);
    ASSERT_EQ(verdict.cause, ReplyCause::Ok);
    EXPECT_EQ(Bytes(verdict.data.begin(), verdict.data.end()), (Bytes{0x05, 0x00, 0x22, 0x00}));
    EXPECT_EQ(reply[0][0], 0);  // to the requester
    EXPECT_EQ(reply[0][2], 0x4F);
  }
}

TEST(PcccResponder, RefusesWhatIsNotThere) {
  PcccResponder plc;
  plc.AddFile(7, 2);
  const Bytes cases[] = {
      pccc::BuildTypedRead(kHeader, 8, 0x89, 0, 2), pccc::BuildTypedRead(kHeader, 7, 0x89, 1, 4),
      pccc::BuildWordRangeRead(kHeader, 7, 300, 2), Bytes{1, 0, 0x0F, 0, 0x21, 0x00, 0xA2, 0x02},  // cut short
  };
  for (const Bytes& request : cases) {
    const auto verdict = CheckReply(plc.Answer(request).at(0), kHeader.tns, 2);
    EXPECT_EQ(verdict.cause, ReplyCause::Status);
    EXPECT_EQ(verdict.extendedStatus, PcccResponder::kNoSuchAddress);
  }
  EXPECT_EQ(CheckReply(plc.Answer(Bytes{1, 0, 0x06, 0, 0x21, 0x00, 0x00}).at(0), kHeader.tns, 0).status,
            PcccResponder::kIllegalCommand);
  EXPECT_TRUE(plc.Answer(Bytes{1, 0, 0x0F}).empty());
}

TEST(PcccResponder, FaultPlanMisbehavesBehindTheSeam) {
  struct Case {
    const char* name;
    Fault fault;
    std::vector<ReplyCause> causes;  // of the replies to the second request, in order
    std::uint8_t extendedStatus;
  };
  const Case cases[] = {
      {"silent", {.kind = FaultKind::Silent}, {}, 0},
      {"stale", {.kind = FaultKind::StaleReply}, {ReplyCause::TnsMismatch, ReplyCause::Ok}, 0},
      {"repeated", {.kind = FaultKind::RepeatedReply}, {ReplyCause::Ok, ReplyCause::Ok}, 0},
      {"wrong TNS", {.kind = FaultKind::WrongSequence}, {ReplyCause::TnsMismatch}, 0},
      {"extended status",
       {.kind = FaultKind::OwnFault, .value = 0x1A, .custom = PcccResponder::kExtendedStatusFault},
       {ReplyCause::Status},
       0x1A},
  };
  for (const Case& c : cases) {
    PcccResponder plc;
    plc.AddFile(7, 4);
    Simulator simulator(plc);
    FaultPlan plan;
    plan.On(2, c.fault);
    simulator.SetPlan(plan);
    std::uint64_t now = 0;
    MessageSeam seam(simulator, [&] { return now; });
    pccc::TnsCounter tns;
    seam.Post(pccc::BuildTypedRead({1, 0, tns.Next()}, 7, 0x89, 0, 2));
    ASSERT_TRUE(seam.Take()) << c.name;
    const std::uint16_t second = tns.Next();
    seam.Post(pccc::BuildTypedRead({1, 0, second}, 7, 0x89, 0, 2));
    std::vector<ReplyCause> causes;
    std::uint8_t extended = 0;
    while (auto reply = seam.Take()) {
      const auto verdict = CheckReply(*reply, second, 2);
      causes.push_back(verdict.cause);
      extended = verdict.extendedStatus;
    }
    EXPECT_EQ(causes, c.causes) << c.name;
    EXPECT_EQ(extended, c.extendedStatus) << c.name;
  }
}

}  // namespace
}  // namespace nx::sim
