/*
 * Builds TIWAY frames and compares them with known text, then parses replies made by the same
 * formatter, with the delimiters cut off as the receiver keeps them. Since ReplyText gives each
 * reply a right length and checksum, the malformed replies test the parser's own rules. FrameSum
 * adds up a frame without the formatter's help, as a second check of the checksum. The last test
 * follows the assembler from the first character to the line feed and into overflow.
 */
#include "drivers/protocols/ti505/tiway_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace nx::ti505 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = TiwayDataReply::Kind;

// The sum of a frame's words with its checksum: 0 for a correct frame.
std::uint16_t FrameSum(const std::string& frame) {
  const std::string text = frame.substr(1, frame.size() - 2);
  // The checksum is the last four digits. It starts the sum, and the loop adds the words before
  // it.
  const std::size_t checksumAt = text.size() - 4;
  std::uint32_t sum = static_cast<std::uint32_t>(std::stoul(text.substr(checksumAt), nullptr, 16));
  for (std::size_t i = 0; i < checksumAt; i += 4) {
    const std::string word = text.substr(i, std::min<std::size_t>(4, checksumAt - i));
    // A lone last byte counts as a high byte. In ":000C21DEF4;" that makes 0x000C + 0x2100 +
    // 0xDEF4 = 0x10000.
    sum += static_cast<std::uint32_t>(std::stoul(word, nullptr, 16) << (word.size() == 2 ? 8 : 0));
  }
  // Cutting to 16 bits drops the carry, so a correct frame comes out as 0.
  return static_cast<std::uint16_t>(sum);
}

// The adapter's reply of `bytes` as the receiver keeps it: without ':' and ';'.
std::string ReplyText(const Bytes& bytes) {
  const std::string frame = FormatShortFrame(bytes);
  return frame.substr(1, frame.size() - 2);
}

TEST(TiwayFrames, FramesCarryTheirLengthWordsAndChecksum) {
  struct Case {
    const char* what;
    std::string frame;
    std::string expected;
  };
  // A count word of 10, then the element word 100.
  const Bytes readTenWords{0x00, 0x0A, 0x00, 0x64};
  const Bytes oddWrite{0x00, 0x64, 0x07};
  // The first word is the length in characters with ':' and ';', ten plus two for each byte: one
  // byte gives 0x000C, the ten of the read give 0x001E. A long frame also has a count word after
  // the secondary, covering the primitive, the byte after it and the data: 0006 for the read, 0005
  // for the odd write.
  const std::vector<Case> cases{
      {"the one-byte command 0x21", FormatShortFrame(Bytes{0x21}), ":000C21DEF4;"},
      {"a short frame of an odd byte count", FormatShortFrame(Bytes{0x10, 0x01, 0x01}), ":0010100101EEEF;"},
      {"a read of 10 words from element 100 of secondary 5",
       FormatLongFrame({kTiwayRequestStatus, 5, kTiwayReadPrimitive, 1}, readTenWords),
       ":001E010500062001000A0064DE68;"},
      {"a long frame of an odd byte count",
       FormatLongFrame({kTiwayRequestStatus, 5, kTiwayWritePrimitive, 1}, oddWrite), ":001C010500053001006407C775;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.frame, c.expected) << c.what;
    EXPECT_EQ(FrameSum(c.frame), 0) << c.what;
  }
  EXPECT_EQ(cases[2].frame.size(), 30u);
  // 295 bytes make 10 + 590 = 600 characters, the most a frame may have; one byte more gives an
  // empty string.
  EXPECT_TRUE(FormatShortFrame(Bytes(296, 0)).empty());
  EXPECT_EQ(FormatShortFrame(Bytes(295, 0)).size(), kMaxTiwayFrameCharacters);
}

TEST(TiwayFrames, BadTextFailsEveryParser) {
  const std::string good =
      ReplyText({0x01, 0x05, 0x00, 0x0A, 0x20, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x0A, 0xBC, 0xDE});
  ASSERT_TRUE(ParseLongReply(good).has_value());
  std::string lower = good;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string offByOne = good;
  // The new digit is still hex, so the text stays readable and only the sum is wrong.
  offByOne.back() = offByOne.back() == '0' ? '1' : '0';
  std::string longer = good;
  // Position 8 is behind the length word and two bytes. The added byte lengthens the text while
  // the length word stays.
  longer.insert(8, "00");
  // The last row passes the length and checksum tests, but its count word says 7 where 6 bytes
  // follow.
  const std::vector<std::pair<const char*, std::string>> bad{
      {"lower-case hex", lower},
      {"a checksum off by one", offByOne},
      {"a length word not matching the text", longer},
      {"an odd character count", good.substr(1)},
      {"no hex", std::string(good.size(), 'G')},
      {"a count word not matching the data", ReplyText({0x01, 0x05, 0x00, 0x07, 0x20, 0x01, 0x00, 0x01, 0x00, 0x02})},
  };
  for (const auto& [what, text] : bad) {
    EXPECT_FALSE(ParseLongReply(text).has_value()) << what;
    EXPECT_FALSE(ParseMemoryReply(text).has_value()) << what;
    EXPECT_FALSE(ParseMacroReadReply(text).has_value()) << what;
  }
}

TEST(TiwayFrames, ErrorRepliesCarryTheirCode) {
  // The first byte is 0 in an error reply and the next two are the code, here 0x100B. A fourth
  // byte, if there is one, is the extra value.
  const auto shortForm = ParseErrorReply(ReplyText({0x00, 0x10, 0x0B}));
  ASSERT_TRUE(shortForm.has_value());
  EXPECT_EQ(shortForm->code, tiway_error::kHiuNotInitialized);
  EXPECT_FALSE(shortForm->extra.has_value());
  const auto longForm = ParseErrorReply(ReplyText({0x00, 0x00, 0x88, 0x07}));
  ASSERT_TRUE(longForm.has_value());
  EXPECT_EQ(longForm->code, tiway_error::kSecondaryNotConnected);
  EXPECT_EQ(longForm->extra, 0x07);
  EXPECT_EQ(ReplyText({0x00, 0x10, 0x0B}).size(), 14u);
  // Two bytes cannot hold a code, and five are one more than the longer form has.
  for (const Bytes& bytes : {Bytes{0x00, 0x01}, Bytes{0x00, 0x00, 0x01, 0x02, 0x03}})
    EXPECT_FALSE(ParseErrorReply(ReplyText(bytes)).has_value()) << ReplyText(bytes);
}

TEST(TiwayFrames, DataRepliesAreGoodOrAnErrorOfTheirKind) {
  struct Case {
    const char* what;
    std::optional<TiwayDataReply> reply;
    Kind kind;
    std::uint16_t code;
    Bytes data;
  };
  const Bytes value{0x11, 0x22, 0x33, 0x44};
  // In a memory reply the count covers the primitive, the byte after it and the data, so 6 leaves
  // four data bytes. A loop read has two more bytes between its status and the value, and they are
  // not part of the data. A loop task's error gives two words, the code 3 and the extra 7. The
  // macro reply that states 0x40 bytes yields just the four it carries.
  const std::vector<Case> cases{
      {"a read of two words", ParseMemoryReply(ReplyText({0x01, 0x05, 0x00, 0x06, 0x20, 0x01, 0x11, 0x22, 0x33, 0x44})),
       Kind::Good, 0, value},
      {"a write", ParseMemoryReply(ReplyText({0x01, 0x05, 0x00, 0x02, 0x30, 0x01})), Kind::Good, 0, {}},
      {"an adapter's error", ParseMemoryReply(ReplyText({0x00, 0x00, 0x84})), Kind::AdapterError, 0x0084, {}},
      {"a secondary's error",
       ParseMemoryReply(ReplyText({0x01, 0x05, 0x00, 0x04, 0x00, 0x01, 0x00, 0x15})),
       Kind::SecondaryError,
       0x0015,
       {}},
      {"a loop variable read",
       ParseLoopAlarmReadReply(
           ReplyText({0x01, 0x05, 0x00, 0x09, 0x01, 118, 0x01, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44})),
       Kind::Good, 0, value},
      {"a loop task's error",
       ParseLoopAlarmReadReply(ReplyText({0x01, 0x05, 0x00, 0x06, 0x01, 118, 0x00, 0x03, 0x00, 0x07})),
       Kind::TaskError,
       0x0003,
       {}},
      {"an alarm variable written",
       ParseLoopAlarmWriteReply(ReplyText({0x01, 0x05, 0x00, 0x03, 0x01, 100, 0x01})),
       Kind::Good,
       0,
       {}},
      {"a macro read",
       ParseMacroReadReply(ReplyText({0x15, 0x01, 0x00, 0x04, 0x05, 0x20, 0x01, 0x80, 0x03, 0x11, 0x22, 0x33, 0x44})),
       Kind::Good, 0, value},
      {"a macro read stating more data than it carries",
       ParseMacroReadReply(ReplyText({0x15, 0x01, 0x00, 0x40, 0x05, 0x20, 0x01, 0x00, 0x01, 0x11, 0x22, 0x33, 0x44})),
       Kind::Good, 0, value},
      {"a macro read's secondary error",
       ParseMacroReadReply(ReplyText({0x15, 0x00, 0x00, 0x02, 0x05, 0x20, 0x01, 0x00, 0x00, 0x00, 0x15})),
       Kind::SecondaryError,
       0x0015,
       {}},
      {"a macro read's adapter error",
       ParseMacroReadReply(ReplyText({0x00, 0x20, 0x19})),
       Kind::AdapterError,
       0x2019,
       {}},
  };
  for (const Case& c : cases) {
    // The assertion must come first, as the next lines dereference the reply.
    ASSERT_TRUE(c.reply.has_value()) << c.what;
    EXPECT_EQ(c.reply->kind, c.kind) << c.what;
    EXPECT_EQ(c.reply->code, c.code) << c.what;
    EXPECT_EQ(c.reply->data, c.data) << c.what;
  }
  // The rows are picked by position: 5 is the loop task's error and 7 the first macro read. A row
  // put in before them shifts both.
  EXPECT_EQ(cases[5].reply->extra, 0x0007);
  EXPECT_EQ(cases[7].reply->mrsw, 0x8003);
  EXPECT_EQ(cases[7].reply->header.secondary, 5);

  // These have right lengths and checksums and fail by shape: a byte too many after a write's
  // status, a loop read too short for its two bytes, a secondary error with no code, and 0x16
  // where a macro reply starts with 0x15.
  const std::vector<std::pair<const char*, std::optional<TiwayDataReply>>> bad{
      {"a write reply with a value",
       ParseLoopAlarmWriteReply(ReplyText({0x01, 0x05, 0x00, 0x04, 0x01, 100, 0x01, 0x00}))},
      {"a loop read without its two bytes",
       ParseLoopAlarmReadReply(ReplyText({0x01, 0x05, 0x00, 0x04, 0x01, 118, 0x01, 0x00}))},
      {"a secondary error without its code", ParseMemoryReply(ReplyText({0x01, 0x05, 0x00, 0x02, 0x00, 0x01}))},
      {"a macro read of another echo",
       ParseMacroReadReply(ReplyText({0x16, 0x01, 0x00, 0x00, 0x05, 0x20, 0x01, 0x00, 0x01}))},
  };
  for (const auto& [what, reply] : bad) EXPECT_FALSE(reply.has_value()) << what;
}

TEST(TiwayFrames, CommandRepliesGiveTheirPayload) {
  const auto configuration = ParseCommandReply(ReplyText({0x21, 0, 0, 0, 0, 0x01, 0, 0x00, 0x03, 0, 0x00, 0x07}));
  ASSERT_TRUE(configuration.has_value());
  EXPECT_EQ(configuration->Echo(), tiway_command::kReadHostConfiguration);
  // The index counts bytes from the echo, so Word(7) joins bytes 7 and 8, 0x00 and 0x03. The
  // payload has 12 bytes, and an index beyond them reads as 0.
  EXPECT_EQ(configuration->Word(7), 3);
  EXPECT_EQ(configuration->Word(13), 0);  // past the payload
  EXPECT_FALSE(configuration->AdapterErrorCode().has_value());

  const auto refused = ParseCommandReply(ReplyText({0x00, 0x00, 0x01}));
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->AdapterErrorCode(), tiway_error::kCommandTimeout);

  // With the second argument true, two or three payload bytes pass, the latter so that an error
  // reply still gets through, and four are refused.
  EXPECT_TRUE(ParseCommandReply(ReplyText({0x04, 0x05}), true).has_value());
  EXPECT_TRUE(ParseCommandReply(ReplyText({0x00, 0x00, 0x88}), true).has_value());
  EXPECT_FALSE(ParseCommandReply(ReplyText({0x04, 0x05, 0x00, 0x00}), true).has_value());
  // Length 10 and checksum FFF6 agree with each other, so the text is refused only for its empty
  // payload.
  EXPECT_FALSE(ParseCommandReply("000AFFF6").has_value());  // no payload
}

TEST(TiwayFrames, TheAssemblerIsWholeAtTheLineFeedAfterTheEnd) {
  TiwayReplyAssembler assembler;
  // The second CR changes nothing: after ';' the assembler waits for the line feed, however many
  // characters come before it.
  const std::string sent = ":000C21DEF4;\r\r";
  for (const char c : sent) EXPECT_EQ(assembler.Take(static_cast<std::uint8_t>(c)), ReplyFeed::Pending);
  // Ended is true from the ';' on, before the frame is whole.
  EXPECT_TRUE(assembler.Ended());
  EXPECT_EQ(assembler.Take('\n'), ReplyFeed::Whole);
  EXPECT_EQ(assembler.Text(), "000C21DEF4");
  EXPECT_FALSE(assembler.Overflowed());

  assembler.Reset();
  // The <= sends one character more than a frame may have, with no ':' and no ';'.
  for (std::size_t i = 0; i <= kMaxTiwayFrameCharacters; ++i) assembler.Take('0');
  EXPECT_EQ(assembler.Take('\n'), ReplyFeed::Pending);  // no ';' yet
  EXPECT_TRUE(assembler.Overflowed());
  // The text stops growing at its limit and keeps what came first; the overflow flag is what tells
  // that characters were lost.
  EXPECT_EQ(assembler.Text().size(), kMaxTiwayReplyCharacters);
}

}  // namespace
}  // namespace nx::ti505
