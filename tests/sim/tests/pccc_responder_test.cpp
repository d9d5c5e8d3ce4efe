/*
 * Builds PCCC requests with the driver's own message functions, gives them to the simulated PLC
 * and judges the replies with the driver's CheckReply, so both sides must agree on the byte
 * layout. Writes are checked by looking into the PLC's memory, reads by the data in the reply.
 * Most tests call Answer or AnswerInstead directly; the last one goes through a Simulator and a
 * MessageSeam, where a fault plan reshapes the second of two answers. Several tables run against
 * one PLC, so a later request may depend on what an earlier one wrote.
 */
#include "tests/sim/pccc/pccc_responder.h"

#include <gtest/gtest.h>

#include <array>

#include "drivers/protocols/pccc/messages.h"
#include "tests/sim/message_seam.h"
#include "tests/sim/simulator.h"

namespace nx::sim {
namespace {

using pccc::CheckReply;
using pccc::ReplyCause;

// DST 1, SRC 0 and the TNS that a reply must bring back.
constexpr pccc::MessageHeader kHeader{1, 0, 0x0021};

TEST(PcccResponder, ServesTheReadsAndWritesOfEveryModel) {
  PcccResponder plc;
  plc.AddFile(7, 20);
  // The third argument is the number of words in an element: a timer has 3, so element 1,
  // sub-element 1 is word 1*3+1 = 4.
  plc.AddFile(4, 9, 3);
  // Words travel low byte first: D2 04 is 0x04D2, or 1234.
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
  // The order of the rows matters. The second sets bit 5 in the 1234 written by the first, giving
  // 1266. The range write puts 0x11 in word 10 and 0x22 in word 11; the read-modify-write then
  // keeps the bits under 0xFF00 and sets 0x05, so word 10 becomes (0x0011 & 0xFF00) | 0x05 = 0x05.
  // In the last row element 2, sub-element 2 is word 2*3+2 = 8.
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
    // No data length is demanded here; the write is judged by the memory on the next line.
    EXPECT_EQ(CheckReply(reply[0], kHeader.tns, std::nullopt).cause, ReplyCause::Ok) << c.name;
    EXPECT_EQ(plc.Word(c.file, c.word), c.expected) << c.name;
  }
  // Both read commands must return the same 4 bytes for words 10 and 11, as the table left them.
  for (const Bytes& read :
       {pccc::BuildTypedRead(kHeader, 7, 0x89, 10, 4), pccc::BuildWordRangeRead(kHeader, 7, 10, 4)}) {
    const Frames reply = plc.Answer(read);
    const auto verdict = CheckReply(reply.at(0), kHeader.tns, 4);
    ASSERT_EQ(verdict.cause, ReplyCause::Ok);
    EXPECT_EQ(Bytes(verdict.data.begin(), verdict.data.end()), (Bytes{0x05, 0x00, 0x22, 0x00}));
    EXPECT_EQ(reply[0][0], 0);  // to the requester
    // The reply's command is the request's 0x0F with the reply bit 0x40 added.
    EXPECT_EQ(reply[0][2], 0x4F);
  }
}

TEST(PcccResponder, ServesTheMicroLogixFunctionFilesAndEachFilesElementSize) {
  PcccResponder plc;
  plc.AddFunctionFile(0xE4, 0, 8);
  plc.AddFunctionFile(0x48, 1, 4);
  plc.AddFile(8, 8, 2);
  // Seven words, low byte first: E8 07 is 2024 in word 0, and word 3 is 9. Those two are looked up
  // below.
  const std::array<std::uint8_t, pccc::kRtcBlockBytes> clock{0xE8, 0x07, 12, 0, 28, 0, 9, 0, 30, 0, 0, 0, 1, 0};
  ASSERT_EQ(CheckReply(plc.Answer(pccc::BuildRtcBlockWrite(kHeader, 0, clock)).at(0), kHeader.tns, 0).cause,
            ReplyCause::Ok);
  EXPECT_EQ(plc.FunctionWord(0xE4, 0, 0), 2024);
  EXPECT_EQ(plc.FunctionWord(0xE4, 0, 3), 9);
  const std::uint8_t word77[] = {77, 0};
  ASSERT_EQ(CheckReply(plc.Answer(pccc::BuildTypedMaskedWrite(kHeader, {1, 0x48, 2, 0, 0xFFFF, word77, true})).at(0),
                       kHeader.tns, 0)
                .cause,
            ReplyCause::Ok);
  const pccc::FunctionFileItem items[] = {{0, 0xE4, 0, 3}, {1, 0x48, 2, 0}};
  const Frames itemReply = plc.Answer(pccc::BuildFunctionFileRead(kHeader, items));
  const auto verdict = CheckReply(itemReply.at(0), kHeader.tns, 6);
  ASSERT_EQ(verdict.cause, ReplyCause::Ok);
  // Each item takes 3 bytes of the reply, a zero and then its word: 0, 9, 0 for the first and 0,
  // 77, 0 for the second.
  EXPECT_EQ(Bytes(verdict.data.begin(), verdict.data.end()), (Bytes{0, 9, 0, 0, 77, 0}));
  // A PLC-5 word range read counts the file's elements by their words.
  plc.SetWord(8, 2, 0x1234);
  // File 8 has 2 words to an element, so element 1 begins at word 2, which holds 0x1234.
  const Frames floatReply = plc.Answer(pccc::BuildWordRangeRead(kHeader, 8, 1, 2));
  const auto floats = CheckReply(floatReply.at(0), kHeader.tns, 2);
  EXPECT_EQ(Bytes(floats.data.begin(), floats.data.end()), (Bytes{0x34, 0x12}));
  // File type 0x6A was not added, so the whole request is refused with a status.
  const pccc::FunctionFileItem missing[] = {{0, 0x6A, 0, 0}};
  EXPECT_EQ(CheckReply(plc.Answer(pccc::BuildFunctionFileRead(kHeader, missing)).at(0), kHeader.tns, 3).cause,
            ReplyCause::Status);
}

TEST(PcccResponder, ShortAndLongDataComeFromItsOwnFaults) {
  PcccResponder plc;
  plc.AddFile(7, 4);
  const Bytes read = pccc::BuildTypedRead(kHeader, 7, 0x89, 0, 4);
  // The second argument is the number of bytes to drop or add: the 4 bytes asked for become 3 in
  // one reply and 7 in the other.
  const auto shortReply = plc.AnswerInstead(PcccResponder::kShortDataFault, 1, read);
  const auto longReply = plc.AnswerInstead(PcccResponder::kLongDataFault, 3, read);
  ASSERT_TRUE(shortReply && longReply);
  EXPECT_EQ(shortReply->at(0).size(), pccc::kHeaderLength + 3);
  EXPECT_EQ(longReply->at(0).size(), pccc::kHeaderLength + 7);
  EXPECT_EQ(CheckReply(shortReply->at(0), kHeader.tns, 4).cause, ReplyCause::LengthMismatch);
  EXPECT_EQ(CheckReply(longReply->at(0), kHeader.tns, 4).cause, ReplyCause::LengthMismatch);
}

TEST(PcccResponder, RefusesWhatIsNotThere) {
  PcccResponder plc;
  plc.AddFile(7, 2);
  // In order: a file that does not exist, a read of two words from the last word of a file of two,
  // an element far past the end, and a request that stops before its address is complete. All four
  // get the same extended status.
  const Bytes cases[] = {
      pccc::BuildTypedRead(kHeader, 8, 0x89, 0, 2), pccc::BuildTypedRead(kHeader, 7, 0x89, 1, 4),
      pccc::BuildWordRangeRead(kHeader, 7, 300, 2), Bytes{1, 0, 0x0F, 0, 0x21, 0x00, 0xA2, 0x02},  // cut short
  };
  for (const Bytes& request : cases) {
    const auto verdict = CheckReply(plc.Answer(request).at(0), kHeader.tns, 2);
    EXPECT_EQ(verdict.cause, ReplyCause::Status);
    EXPECT_EQ(verdict.extendedStatus, PcccResponder::kNoSuchAddress);
  }
  // An unserved command is refused in the status byte itself, not through the extended status.
  EXPECT_EQ(CheckReply(plc.Answer(Bytes{1, 0, 0x06, 0, 0x21, 0x00, 0x00}).at(0), kHeader.tns, 0).status,
            PcccResponder::kIllegalCommand);
  // Three bytes do not reach the TNS, so there is no request that a reply could name.
  EXPECT_TRUE(plc.Answer(Bytes{1, 0, 0x0F}).empty());
}

// The fault goes on the second request, since a stale reply needs an earlier answer to repeat.
// That answer carries the first TNS and is judged against the second, hence TnsMismatch followed
// by Ok.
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
    // The clock stands still at 0; none of these faults delays a reply, so each can be taken right
    // after its post.
    std::uint64_t now = 0;
    MessageSeam seam(simulator, [&] { return now; });
    pccc::TnsCounter tns;
    seam.Post(pccc::BuildTypedRead({1, 0, tns.Next()}, 7, 0x89, 0, 2));
    // Takes the first reply out of the way, so that the loop below sees the answers to the second
    // request alone.
    ASSERT_TRUE(seam.Take()) << c.name;
    const std::uint16_t second = tns.Next();
    seam.Post(pccc::BuildTypedRead({1, 0, second}, 7, 0x89, 0, 2));
    std::vector<ReplyCause> causes;
    std::uint8_t extended = 0;
    while (auto reply = seam.Take()) {
      const auto verdict = CheckReply(*reply, second, 2);
      causes.push_back(verdict.cause);
      // Keeps the value of the last reply taken; with no reply at all it stays 0.
      extended = verdict.extendedStatus;
    }
    EXPECT_EQ(causes, c.causes) << c.name;
    EXPECT_EQ(extended, c.extendedStatus) << c.name;
  }
}

}  // namespace
}  // namespace nx::sim
