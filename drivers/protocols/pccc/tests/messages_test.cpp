/*
 * Pins the PCCC message layer to literal bytes: requests are built and compared with whole
 * expected frames, and hand-written replies are checked for the cause, status and data length they
 * yield. Two forms of a message are covered, one that starts with the two station bytes and has
 * the TNS low byte first, and a carrier form without stations and with the TNS high byte first.
 * The value helpers for floats, ST strings and function file items are tested both on their own
 * bytes and on input they have to refuse. The tests share only constants and table row types, so
 * they can run in any order.
 */
#include "drivers/protocols/pccc/messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nx::pccc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The two TNS bytes differ, so a builder that sent them in the wrong order would fail: 0x0140 has
// to appear as 40 01.
constexpr MessageHeader kHeader{0x03, 0x05, 0x0140};

struct BuildCase {
  const char* name;
  Bytes built;
  Bytes expected;
};

// Header bytes 03 05 0F 00 40 01, then the function code and its parameters.
Bytes Frame(std::initializer_list<std::uint8_t> afterHeader) {
  Bytes out{0x03, 0x05, 0x0F, 0x00, 0x40, 0x01};
  out.insert(out.end(), afterHeader);
  return out;
}

TEST(PcccMessages, BuildersLayOutTheirFields) {
  const Bytes bitOn{0x20, 0x00};
  // 1234 is 0x04D2, sent low byte first.
  const Bytes word1234{0xD2, 0x04};
  const auto floatOne = EncodeFloat(1.0f, true);
  const Bytes fwords{0x10, 0x00, 0x20, 0x00};
  const std::array<std::uint8_t, 14> rtc{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  const FunctionFileItem items[] = {{0, 0x8C, 1, 0}, {1, 0x8D, 2, 3}};
  // File and element numbers below 255 take one byte; from 255 on they take FF and then the number
  // low byte first, so 300 (0x012C) becomes FF 2C 01 and 255 becomes FF FF 00. The range read
  // turns its 8 bytes into a total of 4 words but still ends with the byte count 8. In the
  // two-word range write the sub-element 9 is left out, because kLevelFileElement does not name
  // that level. The typed write's byte count is a single byte, so 256 data bytes give an empty
  // message rather than a count wrapped to 0.
  const BuildCase cases[] = {
      {"typed read of N7:0", BuildTypedRead(kHeader, 7, 0x89, 0, 2), Frame({0xA2, 0x02, 0x07, 0x89, 0x00, 0x00})},
      {"typed read with extended file and element", BuildTypedRead(kHeader, 300, 0x89, 255, 4),
       Frame({0xA2, 0x04, 0xFF, 0x2C, 0x01, 0x89, 0xFF, 0xFF, 0x00, 0x00})},
      {"bit write to N7:0/5", BuildTypedMaskedWrite(kHeader, {7, 0x89, 0, 0, 0x0020, bitOn}),
       Frame({0xAB, 0x02, 0x07, 0x89, 0x00, 0x00, 0x20, 0x00, 0x20, 0x00})},
      {"word write to T4:0.PRE", BuildTypedMaskedWrite(kHeader, {4, 0x86, 0, 1, 0xFFFF, word1234}),
       Frame({0xAB, 0x02, 0x04, 0x86, 0x00, 0x01, 0xFF, 0xFF, 0xD2, 0x04})},
      {"float write to N7:10", BuildTypedMaskedWrite(kHeader, {7, 0x89, 10, 0, 0xFFFF, floatOne}),
       Frame({0xAB, 0x04, 0x07, 0x89, 0x0A, 0x00, 0xFF, 0xFF, 0x80, 0x3F, 0x00, 0x00})},
      {"function file write keeps a one-byte instance",
       BuildTypedMaskedWrite(kHeader, {1, 0x8E, 300, 2, 0xFFFF, word1234, true}),
       Frame({0xAB, 0x02, 0x01, 0x8E, 0xFF, 0x2C, 0x01, 0x02, 0xFF, 0xFF, 0xD2, 0x04})},
      {"RTC block write", BuildRtcBlockWrite(kHeader, 0, rtc),
       Frame({0xAA, 14, 0x00, 0xE4, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})},
      {"function file read items", BuildFunctionFileRead(kHeader, items),
       Frame({0xA3, 0x56, 0x00, 0x8C, 0x01, 0x00, 0x56, 0x01, 0x8D, 0x02, 0x03})},
      {"PLC-5 word range read", BuildWordRangeRead(kHeader, 300, 10, 8),
       Frame({0x01, 0x00, 0x00, 0x04, 0x00, 0x06, 0xFF, 0x2C, 0x01, 0x0A, 0x08})},
      {"PLC-5 word range write of two words", BuildWordRangeWrite(kHeader, {2, kLevelFileElement, 8, 3, 9, fwords}),
       Frame({0x00, 0x00, 0x00, 0x02, 0x00, 0x06, 0x08, 0x03, 0x10, 0x00, 0x20, 0x00})},
      {"PLC-5 word range write with a sub-element",
       BuildWordRangeWrite(kHeader, {1, kLevelFileElementSub, 4, 2, 1, word1234}),
       Frame({0x00, 0x00, 0x00, 0x01, 0x00, 0x0E, 0x04, 0x02, 0x01, 0xD2, 0x04})},
      {"PLC-5 read-modify-write of T4:0.PRE",
       BuildReadModifyWrite(kHeader, {kLevelFileElementSub, 4, 0, 1, 0x0000, 1234}),
       Frame({0x26, 0x0E, 0x04, 0x00, 0x01, 0x00, 0x00, 0xD2, 0x04})},
      {"PLC-5 read-modify-write of a bit", BuildReadModifyWrite(kHeader, {kLevelFileElement, 7, 0, 0, 0xFFDF, 0x0020}),
       Frame({0x26, 0x06, 0x07, 0x00, 0xDF, 0xFF, 0x20, 0x00})},
      {"a write too long for its count builds nothing",
       BuildTypedMaskedWrite(kHeader, {7, 0x89, 0, 0, 0xFFFF, Bytes(256, 0)}), Bytes{}},
  };
  for (const BuildCase& c : cases) EXPECT_EQ(c.built, c.expected) << c.name;
}

TEST(PcccMessages, TransactionNumberWrapsTo32) {
  TnsCounter tns;
  EXPECT_EQ(tns.Next(), 33);
  while (tns.Current() < 255) tns.Next();
  // After 255 the counter goes back to 32, not to 0 or 256, so 0 to 31 are not handed out. A new
  // counter stands at 32, which is why its first number is 33.
  EXPECT_EQ(tns.Next(), 32);
  EXPECT_EQ(tns.Next(), 33);
}

// One row serves both reply tests. A readBytes of nullopt means no data length is demanded, while
// 0 demands that there is no data; dataBytes is 0 for every refused reply.
struct ReplyCase {
  const char* name;
  Bytes reply;
  std::optional<std::size_t> readBytes;
  ReplyCause cause;
  std::uint8_t status;
  std::uint8_t extendedStatus;
  std::size_t dataBytes;
};

// The rows fix the order of the checks: header length, then status, then TNS, then data length. A
// reply with status 0x10 and a wrong TNS is therefore reported as Status. The byte after the
// header is taken as extended status only when the status is 0xF0; after 0x10 it is ignored, and
// when it is absent the extended status stays 0.
TEST(PcccMessages, ReplyCheckNamesTheCause) {
  const ReplyCase cases[] = {
      {"read reply", {0x05, 0x03, 0x4F, 0x00, 0x40, 0x01, 0x11, 0x22}, 2, ReplyCause::Ok, 0, 0, 2},
      {"write reply", {0x05, 0x03, 0x4F, 0x00, 0x40, 0x01}, std::nullopt, ReplyCause::Ok, 0, 0, 0},
      {"CMD is not checked", {0x05, 0x03, 0x00, 0x00, 0x40, 0x01}, std::nullopt, ReplyCause::Ok, 0, 0, 0},
      {"header cut short", {0x05, 0x03, 0x4F, 0x00, 0x40}, std::nullopt, ReplyCause::Short, 0, 0, 0},
      {"extended status", {0x05, 0x03, 0x4F, 0xF0, 0x40, 0x01, 0x06}, 2, ReplyCause::Status, 0xF0, 0x06, 0},
      {"extended status missing its byte", {0x05, 0x03, 0x4F, 0xF0, 0x40, 0x01}, 2, ReplyCause::Status, 0xF0, 0, 0},
      {"plain status leaves EXT STS 0", {0x05, 0x03, 0x4F, 0x10, 0x40, 0x01, 0x06}, 2, ReplyCause::Status, 0x10, 0, 0},
      {"status is judged before the TNS", {0x05, 0x03, 0x4F, 0x10, 0x41, 0x01}, 2, ReplyCause::Status, 0x10, 0, 0},
      {"stale TNS", {0x05, 0x03, 0x4F, 0x00, 0x3F, 0x01, 0x11, 0x22}, 2, ReplyCause::TnsMismatch, 0, 0, 0},
      {"TNS high byte differs", {0x05, 0x03, 0x4F, 0x00, 0x40, 0x02, 0x11, 0x22}, 2, ReplyCause::TnsMismatch, 0, 0, 0},
      {"read data too short", {0x05, 0x03, 0x4F, 0x00, 0x40, 0x01, 0x11}, 2, ReplyCause::LengthMismatch, 0, 0, 0},
      {"read data too long", {0x05, 0x03, 0x4F, 0x00, 0x40, 0x01, 1, 2, 3}, 2, ReplyCause::LengthMismatch, 0, 0, 0},
  };
  for (const ReplyCase& c : cases) {
    const ReplyVerdict v = CheckReply(c.reply, 0x0140, c.readBytes);
    EXPECT_EQ(v.cause, c.cause) << c.name << ": " << ReplyCauseName(v.cause);
    EXPECT_EQ(v.status, c.status) << c.name;
    EXPECT_EQ(v.extendedStatus, c.extendedStatus) << c.name;
    EXPECT_EQ(v.data.size(), c.dataBytes) << c.name;
  }
}

TEST(PcccMessages, CarrierFormDropsTheStationsAndSendsTheTnsHighByteFirst) {
  const Bytes message{0x05, 0x03, 0x0F, 0x00, 0x34, 0x12, 0xA2, 0x02};
  // The stations go, and 34 12 turns into 12 34. A message shorter than its own header gives an
  // empty result instead of a partial one.
  EXPECT_EQ(ToCarrierCommand(message), (Bytes{0x0F, 0x00, 0x12, 0x34, 0xA2, 0x02}));
  EXPECT_TRUE(ToCarrierCommand(Bytes{0x05, 0x03, 0x0F}).empty());
  // The carrier form no longer holds the stations, so the caller has to supply them again to get
  // the same message back.
  EXPECT_EQ(FromCarrierCommand(0x05, 0x03, ToCarrierCommand(message)), message);
  EXPECT_TRUE(FromCarrierCommand(1, 0, Bytes{0x0F, 0x00, 0x12}).empty());
}

// Here the TNS is judged before the command and the status, the reverse of CheckReply, yet the
// mismatch row still reports the status 0x10 it found. A command without the 0x40 reply bit, such
// as 0x0F, is refused as Command. The first data byte is reported as extended status for any
// failing status, so 0x10 followed by 07 gives 0x07, where CheckReply leaves 0.
TEST(PcccMessages, CarrierReplyCheckNamesTheCause) {
  const ReplyCase cases[] = {
      {"read reply", {0x4F, 0x00, 0x12, 0x34, 0x11, 0x22}, 2, ReplyCause::Ok, 0, 0, 2},
      {"write reply", {0x4F, 0x00, 0x12, 0x34}, 0, ReplyCause::Ok, 0, 0, 0},
      {"write reply with data", {0x4F, 0x00, 0x12, 0x34, 0x01}, 0, ReplyCause::LengthMismatch, 0, 0, 0},
      {"function-file items counted later", {0x4F, 0x00, 0x12, 0x34, 1, 2, 3}, std::nullopt, ReplyCause::Ok, 0, 0, 3},
      {"header cut short", {0x4F, 0x00, 0x12}, 0, ReplyCause::Short, 0, 0, 0},
      {"TNS is judged first", {0x00, 0x10, 0x12, 0x33}, 0, ReplyCause::TnsMismatch, 0x10, 0, 0},
      {"not a reply", {0x0F, 0x00, 0x12, 0x34}, 0, ReplyCause::Command, 0, 0, 0},
      {"status with its first data byte", {0x4F, 0x10, 0x12, 0x34, 0x07}, 0, ReplyCause::Status, 0x10, 0x07, 0},
      {"extended status", {0x4F, 0xF0, 0x12, 0x34, 0x06}, 2, ReplyCause::Status, 0xF0, 0x06, 0},
      {"status without data", {0x4F, 0x10, 0x12, 0x34}, 0, ReplyCause::Status, 0x10, 0, 0},
      {"read data too short", {0x4F, 0x00, 0x12, 0x34, 0x11}, 2, ReplyCause::LengthMismatch, 0, 0, 0},
  };
  for (const ReplyCase& c : cases) {
    const ReplyVerdict v = CheckCarrierReply(c.reply, 0x1234, c.readBytes);
    EXPECT_EQ(v.cause, c.cause) << c.name << ": " << ReplyCauseName(v.cause);
    EXPECT_EQ(v.status, c.status) << c.name;
    EXPECT_EQ(v.extendedStatus, c.extendedStatus) << c.name;
    EXPECT_EQ(v.data.size(), c.dataBytes) << c.name;
  }
  // The verdict carries the TNS found in the reply, not the expected one, even when the two
  // differ.
  EXPECT_EQ(CheckCarrierReply(Bytes{0x4F, 0x00, 0x12, 0x33}, 0x1234, 0).tns, 0x1233);
}

TEST(PcccMessages, FunctionFileReplyKeepsTheItemWords) {
  const Bytes data{0x00, 0x34, 0x12, 0x00, 0x78, 0x56};
  std::array<std::uint8_t, 4> out{};
  // Each item is one leading byte and a two-byte word; the leading bytes are dropped and the words
  // keep their byte order, so 6 bytes become 4. Any size that does not fit returns 0.
  EXPECT_EQ(UnpackFunctionFileReply(data, 2, out), 4u);
  EXPECT_EQ(out, (std::array<std::uint8_t, 4>{0x34, 0x12, 0x78, 0x56}));
  EXPECT_EQ(UnpackFunctionFileReply(data, 3, std::span(out).first(4)), 0u);  // data short of 3 items
  EXPECT_EQ(UnpackFunctionFileReply(data, 1, out), 0u);                      // data past its items
  EXPECT_EQ(UnpackFunctionFileReply(data, 2, std::span(out).first(3)), 0u);  // out short of 2 words
}

// The flag exchanges the two 16-bit halves: 1.0f is 0x3F800000, which is 00 00 80 3F straight and
// 80 3F 00 00 swapped. NaN and denormal bit patterns decode to 0.0f, so a caller cannot tell them
// from a real zero.
TEST(PcccMessages, FloatsSwapHalvesAndDropAbnormalValues) {
  const std::array<std::uint8_t, 4> oneSwapped{0x80, 0x3F, 0x00, 0x00};
  const std::array<std::uint8_t, 4> oneStraight{0x00, 0x00, 0x80, 0x3F};
  const std::array<std::uint8_t, 4> nan{0x00, 0x00, 0xC0, 0x7F};
  const std::array<std::uint8_t, 4> denormal{0x01, 0x00, 0x00, 0x00};
  EXPECT_EQ(DecodeFloat(oneSwapped, true), 1.0f);
  EXPECT_EQ(DecodeFloat(oneStraight, false), 1.0f);
  EXPECT_EQ(DecodeFloat(nan, false), 0.0f);
  EXPECT_EQ(DecodeFloat(denormal, false), 0.0f);
  EXPECT_EQ(EncodeFloat(1.0f, false), oneStraight);
  EXPECT_EQ(DecodeFloat(EncodeFloat(-2.5f, true), true), -2.5f);
}

TEST(PcccMessages, StStringsExchangeBytesAndBoundTheLength) {
  // A two-byte length comes first, low byte first, and then the characters with each pair
  // exchanged. An odd last character is paired with a zero that goes in front of it, so E ends the
  // text as 00 45 while the length stays 5.
  EXPECT_EQ(EncodeStString("ABCDE"), (Bytes{0x05, 0x00, 0x42, 0x41, 0x44, 0x43, 0x00, 0x45}));
  EXPECT_EQ(EncodeStString("AB"), (Bytes{0x02, 0x00, 0x42, 0x41}));
  // Encoding cuts a text that is too long, whereas decoding refuses a length that is too long. A
  // length of 0 is a valid empty string, not a refusal.
  EXPECT_EQ(EncodeStString(std::string(90, 'x')).size(), 2 + kMaxStLength);
  EXPECT_EQ(DecodeStString(EncodeStString("ABCDE")), "ABCDE");
  EXPECT_EQ(DecodeStString(Bytes{0x00, 0x00}), "");
  EXPECT_EQ(DecodeStString(Bytes{83, 0x00}), std::nullopt);                // past the longest string
  EXPECT_EQ(DecodeStString(Bytes{0x03, 0x00, 0x42, 0x41}), std::nullopt);  // shorter than it says
  EXPECT_EQ(DecodeStString(Bytes{0x01}), std::nullopt);
  // With an odd number of bytes the last one has no partner and stays where it is.
  Bytes chars{'B', 'A', 'D', 'C', 'E'};
  SwapBytesInWords(chars);
  EXPECT_EQ(chars, (Bytes{'A', 'B', 'C', 'D', 'E'}));
}

}  // namespace
}  // namespace nx::pccc
