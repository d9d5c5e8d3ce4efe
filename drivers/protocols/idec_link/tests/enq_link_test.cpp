// The ENQ link's frames and its reply reader: the read and write frames with their BCC, counts
// in hex and in nibble characters, and replies that are good, refused, of a bad address, of a
// wrong check or length, preceded by noise or cut off.
#include "drivers/protocols/idec_link/enq_link.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::idec {
namespace {

std::string AsText(const Frame& frame) { return {frame.begin(), frame.end()}; }

std::string Bcc(const std::string& text) {
  std::uint8_t x = 0;
  for (const char c : text) x ^= static_cast<std::uint8_t>(c);
  std::string hex;
  AppendDigits(hex, x, 2, Digits::Hex);
  return hex;
}

std::string Framed(const std::string& text) { return text + Bcc(text) + "\r"; }

TEST(IdecEnqLinkFrames, ReadsAndWritesCarryTheirFieldsAndBcc) {
  EXPECT_EQ(AsText(EnqReadFrame({.device = 1, .operand = 'D', .element = 100}, 4, CountForm::Hex)),
            Framed("\x05"
                   "010RD010004"));
  // Counts of bit operands are nibble characters: 12 is "0<".
  EXPECT_EQ(AsText(EnqReadFrame({.device = 0xA3, .operand = 'M', .element = 20}, 12, CountForm::Nibble)),
            Framed("\x05"
                   "A30RM00200<"));
  EXPECT_EQ(
      AsText(EnqReadFrame({.device = 2, .operand = 'A', .element = 10000, .hexElement = true}, 2, CountForm::Hex)),
      Framed("\x05"
             "020RA271002"));
  EXPECT_EQ(AsText(EnqReadFrame({.device = 2, .operand = 'U', .element = 11, .hexElement = true}, 4, CountForm::None)),
            Framed("\x05"
                   "020RU000B"));
  EXPECT_EQ(AsText(EnqBitWriteFrame({.device = 1, .operand = 'Y', .element = 27}, true)), Framed("\x05"
                                                                                                 "010Wy00271"));
  EXPECT_EQ(AsText(EnqBitWriteFrame({.device = 1, .operand = 'L', .element = 100}, false)), Framed("\x05"
                                                                                                   "010Wo01000"));
  const std::uint8_t value[] = {0x12, 0xAB};
  EXPECT_EQ(AsText(EnqWriteFrame({.device = 1, .operand = 'D', .element = 5}, 2, CountForm::Hex, value)),
            Framed("\x05"
                   "010WD0005"
                   "02"
                   "12AB"));
}

TEST(IdecEnqLinkFrames, ReplyLengths) {
  EXPECT_EQ(EnqReplyLength(4, false), 15u);
  EXPECT_EQ(EnqReplyLength(4, true), 24u);
}

struct ReplyCase {
  const char* name;
  std::string reply;
  bool write;
  std::size_t bytes;
  EnqReplyReader::Outcome outcome;
};

class IdecEnqReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(IdecEnqReplies, AreJudged) {
  const ReplyCase& c = GetParam();
  EnqReplyReader reader;
  if (c.write) {
    reader.ListenForWrite(1);
  } else {
    reader.ListenForRead(1, c.bytes, EnqReplyLength(c.bytes, false));
  }
  EnqReplyReader::Step step = EnqReplyReader::Step::Pending;
  for (const char ch : c.reply) {
    ASSERT_EQ(step, EnqReplyReader::Step::Pending) << "whole before its end";
    step = reader.Take(static_cast<std::uint8_t>(ch));
  }
  ASSERT_EQ(step, EnqReplyReader::Step::Whole);
  EXPECT_EQ(reader.Judge(), c.outcome);
  if (c.outcome == EnqReplyReader::Outcome::Data) {
    EXPECT_EQ(reader.Data(), (std::vector<std::uint8_t>{0x12, 0x34, 0xC0, 0x05}));
  }
  if (c.outcome == EnqReplyReader::Outcome::Refused) {
    EXPECT_EQ(reader.ErrorCode(), 4);
  }
}

const std::string kData =
    "\x06"
    "010"
    "1234C005";

INSTANTIATE_TEST_SUITE_P(
    Cases, IdecEnqReplies,
    ::testing::Values(ReplyCase{"Data", Framed(kData), false, 4, EnqReplyReader::Outcome::Data},
                      ReplyCase{"NoiseBefore", "\xFF\x00" + Framed(kData), false, 4, EnqReplyReader::Outcome::Data},
                      ReplyCase{"Written",
                                Framed("\x06"
                                       "010"),
                                true, 0, EnqReplyReader::Outcome::Written},
                      ReplyCase{"Refused",
                                Framed("\x15"
                                       "010"
                                       "04"),
                                false, 4, EnqReplyReader::Outcome::Refused},
                      ReplyCase{"BadAddress",
                                Framed("\x06"
                                       "011"
                                       "1234C005"),
                                false, 4, EnqReplyReader::Outcome::BadAddress},
                      ReplyCase{"BadCheck", kData + "00\r", false, 4, EnqReplyReader::Outcome::BadCheck},
                      ReplyCase{"Shorter",
                                Framed("\x06"
                                       "010"
                                       "1234"),
                                false, 4, EnqReplyReader::Outcome::BadLength},
                      ReplyCase{"Longer", Framed(kData + "00"), false, 4, EnqReplyReader::Outcome::BadLength},
                      ReplyCase{"NotHex",
                                Framed("\x06"
                                       "010"
                                       "12x4C005"),
                                false, 4, EnqReplyReader::Outcome::BadLength},
                      ReplyCase{"CutNak",
                                "\x15"
                                "01\r",
                                false, 4, EnqReplyReader::Outcome::BadLength},
                      ReplyCase{"OtherDevice",
                                Framed("\x06"
                                       "020"
                                       "1234C005"),
                                false, 4, EnqReplyReader::Outcome::OtherDevice}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IdecEnqReplyReader, AnEndlessReplyEndsAtTheLongest) {
  EnqReplyReader reader;
  reader.ListenForRead(1, 2, EnqReplyLength(2, false));
  EnqReplyReader::Step step = reader.Take(kAck);
  std::size_t taken = 1;
  while (step == EnqReplyReader::Step::Pending) {
    step = reader.Take('0');
    ++taken;
  }
  EXPECT_EQ(taken, EnqReplyReader::kLongest);
  EXPECT_EQ(reader.Judge(), EnqReplyReader::Outcome::BadLength);
}

}  // namespace
}  // namespace nx::idec
