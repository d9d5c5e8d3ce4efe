// The computer-link (format 1) and 4C (format 5) frames: requests as they go on the line, and
// answers taken byte by byte with their checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/protocols/melsec/computer_link_frames.h"
#include "drivers/protocols/melsec/four_c_frames.h"

namespace nx::protocols::melsec {
namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(ComputerLinkFrames, RequestsAndHeadDevices) {
  EXPECT_EQ(ComputerLinkHeadDevice("D", 1000, HeadNumber::Decimal, false), "D1000");
  // The flag widens the whole name from 5 characters to 7. The letters use up part of that width,
  // so D gets 4 or 6 digits and TS 3 or 5.
  EXPECT_EQ(ComputerLinkHeadDevice("D", 1000, HeadNumber::Decimal, true), "D001000");
  EXPECT_EQ(ComputerLinkHeadDevice("TS", 5, HeadNumber::TwoLetter, false), "TS005");
  EXPECT_EQ(ComputerLinkHeadDevice("TS", 5, HeadNumber::TwoLetter, true), "TS00005");
  EXPECT_EQ(ComputerLinkHeadDevice("X", 0x1F, HeadNumber::Hex, false), "X001F");
  EXPECT_EQ(ComputerLinkHeadDevice("X", 0x1F, HeadNumber::Hex, true), "X00001F");
  // The 8-bit sum of "00FFWR0D100001": 2Bh.
  EXPECT_EQ(Text(ComputerLinkRequest(0, 0xFF, "WR", "D1000", 1)),
            "\x05"
            "00FFWR0D1000012B");
  const std::vector<std::uint16_t> words{0x1234, 0xABCD};
  // Words go out as hexadecimal text with the high digit first. The last two characters are the
  // sum, cut off here so that only the fields are compared.
  const auto write = Text(ComputerLinkRequest(1, 0xFF, "WW", "D0100", 2, WordsAsHex(words)));
  EXPECT_EQ(write.substr(0, write.size() - 2),
            "\x05"
            "01FFWW0D0100021234ABCD");
  EXPECT_EQ(Text(ComputerLinkReply(kAck, 1, 0xFF, "06")),
            "\x06"
            "01FF06");
}

// Shows not only that an answer completed but at which byte, so a test can tell that nothing after
// it was needed.
struct Fed {
  bool whole = false;
  std::size_t at = 0;  // bytes taken when it became whole
};

// Stops at the byte that completes the answer and leaves the rest unfed. If none does, `at` is the
// number of bytes given.
Fed Feed(ComputerLinkAnswerAssembler& a, std::string_view bytes) {
  Fed fed;
  for (const char c : bytes) {
    ++fed.at;
    if (a.Take(static_cast<std::uint8_t>(c))) {
      fed.whole = true;
      return fed;
    }
  }
  return fed;
}

TEST(ComputerLinkFrames, AnswersByteByByte) {
  ComputerLinkAnswerAssembler a;
  // A read answer with noise before: sum of "01FF1234ABCD" and ETX.
  a.Listen(false, false);
  std::string answer =
      "\x02"
      "01FF1234ABCD\x03";
  unsigned sum = 0;
  // Starts at 1 because the STX is not part of the sum, while the ETX is.
  for (std::size_t i = 1; i < answer.size(); ++i) sum += static_cast<std::uint8_t>(answer[i]);
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
  // The noise needs its explicit length: its second byte is a NUL, at which a plain C string would
  // end.
  const Fed fed = Feed(a, std::string("\x7F\x00", 2) + answer + hex);
  ASSERT_TRUE(fed.whole);
  EXPECT_TRUE(a.SumAgrees());
  EXPECT_FALSE(a.Garbled());
  EXPECT_EQ(a.Station(), 1);
  EXPECT_EQ(a.PcNumber(), 0xFF);
  EXPECT_EQ(a.DataCharacters(), 8u);
  // Four characters make a word, stored low byte first: "1234" becomes 34h 12h.
  EXPECT_EQ(a.Data(), (std::vector<std::uint8_t>{0x34, 0x12, 0xCD, 0xAB}));
  // The same with a sum off by one.
  a.Listen(false, false);
  // A wrong sum still completes the answer, so whoever uses the assembler has to ask SumAgrees as
  // well as wait for Take.
  std::snprintf(hex, sizeof hex, "%02X", (sum + 1) & 0xFF);
  ASSERT_TRUE(Feed(a, answer + hex).whole);
  EXPECT_FALSE(a.SumAgrees());
  // Bit units: one character a point, the first in bit 0.
  a.Listen(false, true);
  answer =
      "\x02"
      "01FF1010000000000001\x03";
  // The true sum would be F3h; the data can be read all the same, as the sum is judged apart from
  // it.
  ASSERT_TRUE(Feed(a, answer + "00").whole);
  // Points 0 and 2 give 05h in the first byte; point 15 is bit 7 of the second, 80h.
  EXPECT_EQ(a.Data(), (std::vector<std::uint8_t>{0x05, 0x80}));
  // Bit answers are counted as the word characters they stand for: 16 points are one word, so 4
  // characters.
  EXPECT_EQ(a.DataCharacters(), 4u);
  // A NAK with its error code, and a write's ACK.
  a.Listen(false, false);
  // A NAK ends after station, PC number and two error characters, with no ETX or sum.
  ASSERT_TRUE(Feed(a,
                   "\x15"
                   "01FF06")
                  .whole);
  EXPECT_TRUE(a.Nak());
  EXPECT_EQ(a.ErrorCode(), 0x06);
  a.Listen(true, false);
  const Fed ack = Feed(a,
                       "\x06"
                       "01FFxx");
  EXPECT_TRUE(ack.whole);
  // ACK, two station and two PC number characters; the "xx" is never taken.
  EXPECT_EQ(ack.at, 5u);
  // A character that is no hexadecimal digit.
  a.Listen(true, false);
  // A bad digit does not hold up completion; it is only reported through Garbled.
  ASSERT_TRUE(Feed(a,
                   "\x06"
                   "0GFF")
                  .whole);
  EXPECT_TRUE(a.Garbled());
}

TEST(FourCFrames, RequestDoublesDleButCountsUndoubled) {
  FourCRequestFields fields;
  // Station 10h has the value of DLE, so it must appear twice on the line, or the receiver would
  // take it for the start of a control pair.
  fields.route = {.station = 0x10, .network = 0, .pcNumber = 0xFF};
  fields.headDevice = 0x000100;
  fields.deviceCode = 0xA8;
  fields.points = 1;
  const auto frame = FourCRequest(fields);
  const std::vector<std::uint8_t> expected{0x10, 0x02, 0x16, 0x00, 0xF8, 0x10, 0x10, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x00,
                                           0x01, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0xA8, 0x01, 0x00, 0x10, 0x03};
  // An ASSERT, since the lines below step back two from the end and need those bytes to exist.
  ASSERT_EQ(frame.size(), expected.size() + 2);
  EXPECT_EQ(std::vector<std::uint8_t>(frame.begin(), frame.end() - 2), expected);
  // The sum of the undoubled bytes from the count to the points.
  unsigned sum = 0;
  for (const std::uint8_t b : {0x16, 0x00, 0xF8, 0x10, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x00,
                               0x01, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0xA8, 0x01, 0x00})
    sum += b;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
  EXPECT_EQ(Text({frame.end() - 2, frame.end()}), hex);
}

// Builds an answer as the PLC would send it. The count and the sum are taken before any DLE is
// doubled, and the framing DLE STX and DLE ETX enter neither. A body of 14 bytes gets the count
// 0Eh 00h. With breakSum the sum alone is off by one, so a rejection can have no other cause.
std::vector<std::uint8_t> Answer(std::vector<std::uint8_t> body, bool breakSum = false) {
  const auto count = static_cast<std::uint16_t>(body.size());
  body.insert(body.begin(), {static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8)});
  unsigned sum = 0;
  for (const std::uint8_t b : body) sum += b;
  if (breakSum) ++sum;
  std::vector<std::uint8_t> frame{0x10, 0x02};
  for (const std::uint8_t b : body) {
    frame.push_back(b);
    if (b == 0x10) frame.push_back(0x10);
  }
  frame.push_back(0x10);
  frame.push_back(0x03);
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
  frame.push_back(static_cast<std::uint8_t>(hex[0]));
  frame.push_back(static_cast<std::uint8_t>(hex[1]));
  return frame;
}

// Listen makes the assembler ready again, so one can serve several frames. `whole` keeps only the
// last result of Take, so the frame has to be complete exactly at its final sum character.
FourCAnswer Judged(FourCAnswerAssembler& a, const std::vector<std::uint8_t>& frame, int dataBytes) {
  a.Listen();
  bool whole = false;
  for (const std::uint8_t b : frame) whole = a.Take(b);
  EXPECT_TRUE(whole);
  return JudgeFourCAnswer(a, {.station = 1, .network = 0, .pcNumber = 0xFF}, dataBytes);
}

TEST(FourCFrames, AnswersAndTheirChecks) {
  const std::vector<std::uint8_t> header{0xF8, 0x01, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x01, 0x04};
  auto body = header;
  // The low byte of 2710h is 10h, so this also runs the removal of a doubled DLE within the data.
  body.insert(body.end(), {0x00, 0x00, 0x10, 0x27});  // end code 0, D = 2710h
  FourCAnswerAssembler a;
  FourCAnswer judged = Judged(a, Answer(body), 2);
  EXPECT_EQ(judged.kind, FourCAnswer::Kind::Done);
  EXPECT_EQ(std::vector<std::uint8_t>(judged.data.begin(), judged.data.end()), (std::vector<std::uint8_t>{0x10, 0x27}));
  EXPECT_EQ(Judged(a, Answer(body), 4).kind, FourCAnswer::Kind::Bad) << "a count the request did not ask for";
  EXPECT_EQ(Judged(a, Answer(body, true), 2).kind, FourCAnswer::Kind::Bad) << "a bad sum";
  auto other = body;
  // Byte 1 of the body is the station, after F8h. Answer works out the sum anew, which leaves the
  // station as the only mismatch.
  other[1] = 2;
  EXPECT_EQ(Judged(a, Answer(other), 2).kind, FourCAnswer::Kind::Bad) << "another station";
  auto refused = header;
  // An end code other than 0, low byte first, and no data: this must come out as Error with 4B00h,
  // not as Bad for lacking the two bytes asked for.
  refused.insert(refused.end(), {0x00, 0x4B});
  judged = Judged(a, Answer(refused), 2);
  EXPECT_EQ(judged.kind, FourCAnswer::Kind::Error);
  EXPECT_EQ(judged.endCode, 0x4B00);
  // A DLE before anything but DLE or ETX: the frame is ignored.
  a.Listen();
  bool whole = false;
  // The bytes after 10h 05h look like a regular ending with its sum; they must not complete the
  // dropped frame. `whole ||` keeps an early true from being overwritten.
  for (const std::uint8_t b : {0x10, 0x02, 0x16, 0x10, 0x05, 0x10, 0x03, 0x30, 0x30}) whole = whole || a.Take(b);
  EXPECT_FALSE(whole);
}

}  // namespace
}  // namespace nx::protocols::melsec
