/*
 * Compares request frames with their literal text, and feeds hand-built replies to the judging
 * functions to see which are good, errors or bad. Replies are wrapped by CampFrame, which supplies
 * a matching checksum, so a broken body is refused for the field under test and not for its sum.
 * The packed path runs from FindPackedSegment to LocatePacked, whose two words go into a
 * sub-request, and PackedRequest joins the sub-requests into one frame. The last test turns the
 * point words of a force list into text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/protocols/ti505/camp_frames.h"
#include "drivers/protocols/ti505/force_list.h"
#include "drivers/protocols/ti505/packed_segments.h"
#include "drivers/protocols/ti505/packed_task_codes.h"

namespace nx::ti505 {
namespace {

using Kind = CampReply::Kind;

TEST(CampFrames, PlainReadOfOneHundredTwentyFiveWordsIsTwentyFourCharacters) {
  // The last four digits are the sum of the character codes between '[' and the checksum: 18
  // characters of at least 0x30 give 864, the digits add 34, and 898 is 0x0382.
  const std::string frame = CampReadRequest({1, 1}, 125, 0);
  EXPECT_EQ(frame, "[04000100000101007D0382]");
  EXPECT_EQ(frame.size(), 24U);
}

TEST(CampFrames, SequenceDigitIsTheSendCountModuloTen) {
  // Index 4 follows '[', two type digits and the status; 13 modulo 10 leaves '3', as 27 leaves '7'
  // below.
  EXPECT_EQ(CampReadRequest({1, 1}, 1, 13)[4], '3');
  const std::string frame = CampFrame(CampMessage::ReadReply, '0', 27, "AB");
  const auto envelope = OpenCampFrame(frame);
  ASSERT_TRUE(envelope.has_value());
  EXPECT_EQ(envelope->sequence, '7');
  EXPECT_EQ(envelope->type, 5);
  EXPECT_EQ(envelope->body, "AB");
}

TEST(CampFrames, AddressWordsCarryTheCodeAndTwentyFourBitsOfTheAddress) {
  // Code 37 is 0x25 in two digits, and the address fills the six digits after it.
  EXPECT_EQ(CampAddressWords({37, 0x012345}), "25012345");
  EXPECT_EQ(CampWriteRequest({1, 100}, 1, "1234", 2).substr(0, 19), "[060201000064011234");
  // Index 13 comes after '[', four header characters and the eight of code and address. The count
  // has only two hex digits there, so 256 is sent as 00.
  EXPECT_EQ(CampWriteRequest({1, 100}, 256, "", 2).substr(13, 2), "00");
}

// A read reply to V1 for two words with `change` applied to the text before its checksum.
std::string ReadReply(const std::string& body, char status = '0', std::uint32_t sequence = 4) {
  // The default sequence 4 fits the send count 14 that the judge is given below, since only the
  // last decimal digit travels.
  return CampFrame(CampMessage::ReadReply, status, sequence, body);
}

TEST(CampFrames, PlainReplyChecks) {
  const CampTarget v1{1, 1};
  std::string badChecksum = ReadReply("010000010212345678");
  // The character before ']' is the checksum's last digit. The flip turns 0451 into 0450, still
  // valid hex, so only the sum is wrong.
  badChecksum[badChecksum.size() - 2] ^= 1;
  const std::string good = ReadReply("010000010212345678");
  struct Case {
    const char* name;
    std::string frame;
    Kind kind;
  };
  // Except for the damaged checksum, the missing bracket and the empty text, the rows are
  // well-formed frames with one wrong field. An error reply needs status '1' and 18 digits, the
  // last eight being the two codes; the row with 16 digits lacks the second code and is bad, not
  // an error.
  const std::vector<Case> cases = {
      {"good", good, Kind::Good},
      {"other sequence", ReadReply("010000010212345678", '0', 5), Kind::Bad},
      {"bad checksum", badChecksum, Kind::Bad},
      {"no closing bracket", good.substr(0, good.size() - 1), Kind::Bad},
      {"other address", ReadReply("010000020212345678"), Kind::Bad},
      {"other code", ReadReply("020000010212345678"), Kind::Bad},
      {"other count", ReadReply("0100000103123456780000"), Kind::Bad},
      {"fewer words", ReadReply("0100000102123456"), Kind::Bad},
      {"lower-case hex", ReadReply("01000001021234567a"), Kind::Bad},
      {"other message type", CampFrame(CampMessage::WriteReply, '0', 4, "010000010212345678"), Kind::Bad},
      {"error", ReadReply("04000000000083000A", '1'), Kind::Error},
      {"error of the wrong shape", ReadReply("0400000000008300", '1'), Kind::Bad},
      {"empty", "", Kind::Bad},
  };
  for (const Case& c : cases) {
    const CampReply reply = JudgeCampReadReply(c.frame, v1, 2, 14);
    EXPECT_EQ(reply.kind, c.kind) << c.name;
    if (c.kind == Kind::Good) {
      EXPECT_EQ(reply.words, (std::vector<std::uint16_t>{0x1234, 0x5678}));
    }
    // The body ends in 0083 000A, which are 131 and 10.
    if (c.kind == Kind::Error) {
      EXPECT_EQ(reply.errorCode, 131) << c.name;
      EXPECT_EQ(reply.extendedCode, 10) << c.name;
    }
  }
}

TEST(CampFrames, ReplyCountZeroMeansTwoHundredFiftySix) {
  std::string words;
  for (int i = 0; i < 256; ++i) words += "0001";
  // The count digits 00 are followed by all 256 words, so the count and the data length have to
  // agree on 256.
  EXPECT_EQ(JudgeCampReadReply(ReadReply("0100000100" + words), {1, 1}, 256, 4).kind, Kind::Good);
  const std::string write = CampFrame(CampMessage::WriteReply, '0', 1, "01000001010000");
  EXPECT_EQ(JudgeCampWriteReply(write, {1, 1}, 256, 1).kind, Kind::Good);
  // The same text is refused for one word: a zero count means 256 and does not match just any
  // request.
  EXPECT_EQ(JudgeCampWriteReply(write, {1, 1}, 1, 1).kind, Kind::Bad);
}

TEST(PackedSegments, LoopVariablesAreNumberedAndWordTypesPaged) {
  const auto* lpv = FindPackedSegment(37, false);
  ASSERT_NE(lpv, nullptr);
  // The third argument sets the top bit of the segment word: 0x7FC1 becomes 0xFFC1. The loop
  // variable keeps its 1-based number as the address word.
  const auto location = LocatePacked(*lpv, 1, true);
  ASSERT_TRUE(location.has_value());
  EXPECT_EQ(location->segmentWord, 0xFFC1);
  EXPECT_EQ(location->addressWord, 1);
  EXPECT_EQ(LocatePacked(*lpv, 1, false)->segmentWord, 0x7FC1);

  const auto* v = FindPackedSegment(1, false);
  ASSERT_NE(v, nullptr);
  // Element 1025 is the first of page 1, hence 0x7800 + 1 with address 0, counted from zero unlike
  // the loop variable above.
  EXPECT_EQ(LocatePacked(*v, 1025, false)->segmentWord, 0x7801);
  EXPECT_EQ(LocatePacked(*v, 1025, false)->addressWord, 0);
  const auto* wx = FindPackedSegment(9, false);
  ASSERT_NE(wx, nullptr);
  EXPECT_EQ(LocatePacked(*wx, 1, false)->addressWord, 12 * 2048 + 1);
  // Element 1048577 would open page 1024, and it gets no location.
  EXPECT_FALSE(LocatePacked(*v, 1024U * 1024U + 1, false).has_value());
}

TEST(PackedSegments, UnpackedCodesAndTheDiscretesWithoutTi565) {
  // These codes are looked up with the flag on, so their absence does not depend on it; codes 6 to
  // 8 below are found only with the flag on.
  for (const std::uint8_t code : {46, 18, 56, 66, 72, 90, 98, 107, 111, 112}) {
    EXPECT_EQ(FindPackedSegment(code, true), nullptr) << int{code};
  }
  for (const std::uint8_t code : {6, 7, 8}) {
    EXPECT_EQ(FindPackedSegment(code, false), nullptr) << int{code};
    ASSERT_NE(FindPackedSegment(code, true), nullptr) << int{code};
  }
  EXPECT_EQ(FindPackedSegment(8, true)->segment, 54);
  // The exact size makes an added or lost table row show up here.
  EXPECT_EQ(Ti505PackedSegments().size(), 63U);
}

TEST(PackedTaskCodes, SubRequestsBeginWithTheirLengthAndEndWithTheMark) {
  const auto* lpv = FindPackedSegment(37, false);
  // The leading length is the sub-request's character count plus two: 18 characters give 0x14.
  // After it come the task 7F, the segment word FFC1, the address 0001, the word count 02 and the
  // end mark.
  const std::string read = PackedReadSubRequest(*LocatePacked(*lpv, 1, true), 2);
  EXPECT_EQ(read, "147FFFC1000102????");
  EXPECT_EQ(PackedRequest(std::vector{read}, 0), "[02000001000000147FFFC1000102????06A4]");
  // A one-word value makes 20 characters, length 0x16; the two-word value below adds four digits,
  // length 0x1A.
  EXPECT_EQ(PackedWriteSubRequest({0x7800, 5}, 0xBEEF, false), "165A78000005BEEF????");
  EXPECT_EQ(PackedWriteSubRequest({0xFFC1, 1}, 0x12345678, true), "1A5AFFC1000112345678????");
  const auto* ffx = FindPackedSegment(193, false);
  // Point 100 is 0x64 in the low digits of 4064. Point 1025 below is number 1 of page 1, so its
  // page word is 7801 and its address word ends in 1.
  EXPECT_EQ(PackedForceListSubRequest(*ffx, false, 100), "121070004064????");
  const auto* ffwy = FindPackedSegment(196, false);
  EXPECT_EQ(PackedForceListSubRequest(*ffwy, true, 1025), "12177801" + std::string("7001????"));
}

// The ten characters before the sub-replies are the same as in a request; a reply with another
// prefix is bad.
std::string PackedReplyOf(const std::string& subReplies, std::uint32_t sequence = 3) {
  return CampFrame(CampMessage::PackedReply, '0', sequence, "0001000000" + subReplies);
}

TEST(PackedTaskCodes, SubReplyWalkerChecksEveryLengthAgainstWhatIsLeft) {
  // The walker matches sub-replies to these by position, so their order is part of the check.
  const std::vector<PackedExpectation> expected = {{kTaskRead, 2}, {kTaskWrite, 0}, {kTaskBitForceList, 0}};
  // The length 0x14 claims 18 characters, two more than there are, so a walk by it would swallow
  // the start of the next sub-reply.
  const std::string read = "147F00010002????";  // 16 characters: length 0x12 would be right
  const std::string goodRead = "127F00010002????";
  const std::string write = "0A5A????";
  const std::string force = "0E104005????";
  struct Case {
    const char* name;
    std::string frame;
    Kind kind;
  };
  // A length of 02 stands for no characters at all, so a walk that followed it would not advance.
  // Status 03, no forced point, is accepted for a force list but not for a read. A task error
  // leaves the frame good, because the refusal belongs to that sub-reply alone.
  const std::vector<Case> cases = {
      {"good", PackedReplyOf(goodRead + write + force), Kind::Good},
      {"a length one pair too long", PackedReplyOf(read + write + force), Kind::Bad},
      {"a length beyond the reply", PackedReplyOf(goodRead + write + "FE104005????"), Kind::Bad},
      {"a length below the shortest", PackedReplyOf(goodRead + "025A" + force), Kind::Bad},
      {"a sub-reply missing", PackedReplyOf(goodRead + write), Kind::Bad},
      {"a sub-reply more", PackedReplyOf(goodRead + write + force + write), Kind::Bad},
      {"a write answered as a read", PackedReplyOf(goodRead + "0A7F????" + force), Kind::Bad},
      {"an unknown status", PackedReplyOf(goodRead + "0A55????" + force), Kind::Bad},
      {"no end mark", PackedReplyOf(goodRead + "0A5AAAAA" + force), Kind::Bad},
      {"a read of other size", PackedReplyOf("0E7F0001????" + write + force), Kind::Bad},
      {"no forced point", PackedReplyOf(goodRead + write + "0A03????"), Kind::Good},
      {"a read reporting no forced point", PackedReplyOf("0A03????" + write + force), Kind::Bad},
      {"a task error", PackedReplyOf(goodRead + "0C0012????" + force), Kind::Good},
      {"other prefix", CampFrame(CampMessage::PackedReply, '0', 3, "0001000100" + goodRead + write + force), Kind::Bad},
      {"error reply", CampFrame(CampMessage::PackedReply, '2', 3, "04000000000083000A"), Kind::Error},
  };
  for (const Case& c : cases) {
    const PackedReply reply = JudgePackedReply(c.frame, expected, 3);
    EXPECT_EQ(reply.kind, c.kind) << c.name;
    if (reply.kind == Kind::Good) {
      ASSERT_EQ(reply.subReplies.size(), 3U) << c.name;
    }
  }
  // The refused write stands between two good sub-replies, which shows that the walk goes on past
  // it and still decodes both neighbours.
  const PackedReply good = JudgePackedReply(PackedReplyOf(goodRead + "0C0012????" + force), expected, 3);
  EXPECT_EQ(good.subReplies[0].words, (std::vector<std::uint16_t>{1, 2}));
  EXPECT_EQ(good.subReplies[1].kind, PackedSubReply::Kind::TaskError);
  EXPECT_EQ(good.subReplies[1].taskError, 0x12);
  EXPECT_EQ(good.subReplies[2].words, (std::vector<std::uint16_t>{0x4005}));
}

TEST(ForceList, TextOfThePointsTheModuleReported) {
  struct Case {
    const char* name;
    ForceList list;
    std::vector<std::uint16_t> points;
    bool none;
    std::optional<std::string> text;
  };
  // The top digit of a point word gives its type: 4 is X, 6 is Y and 0 is C. An extension word
  // moves the point after it by whole pages: 0x7002 then 0x4005 is 2 * 1024 + 5 = 2053, and 0x7801
  // then 0x0002 is 1024 + 2 = 1026. An extension with nothing after it gives no text.
  const std::vector<Case> cases = {
      {"none", ForceList::Bits, {}, true, "<Start Address 00100>NONE"},
      {"bits", ForceList::Bits, {0x4005, 0x6012, 0x0003}, false, "<Start Address 00100>X:00005,Y:00018,C:00003"},
      {"extension", ForceList::Bits, {0x7002, 0x4005}, false, "<Start Address 00100>X:02053"},
      {"extension without its word", ForceList::Bits, {0x7002}, false, std::nullopt},
      {"unknown type", ForceList::Bits, {0x1005}, false, std::nullopt},
      {"words", ForceList::InputWords, {0x0007, 0x7801, 0x0002}, false, "<Start Address 00100>WX:00007,WX:01026"},
      {"output words", ForceList::OutputWords, {0x0009}, false, "<Start Address 00100>WY:00009"},
  };
  for (const Case& c : cases) EXPECT_EQ(ForceListText(c.list, c.points, c.none, 100, 1024), c.text) << c.name;
  // Forty points of the form "X:00001" with their commas take 319 characters, and the 21 of the
  // start address make 340. No text comes back, not a shortened one.
  const std::vector<std::uint16_t> many(40, 0x4001);
  EXPECT_FALSE(ForceListText(ForceList::Bits, many, false, 1, 1024).has_value());
}

}  // namespace
}  // namespace nx::ti505
