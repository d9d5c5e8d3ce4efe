/*
 * Checks how a reply telegram is sorted into good, short, refused or a job of the partner's own,
 * given the number of data bytes the read expects. The first four bytes decide the kind, and the
 * data after them counts only when they are all zero.
 */
#include "drivers/protocols/s5/reply_telegram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace nx::protocols::s5;
using Bytes = std::vector<std::uint8_t>;
using Kind = ReplyTelegram::Kind;

TEST(S5ReplyTelegram, KindsOfReply) {
  struct Case {
    const char* name;
    Bytes telegram;
    std::size_t expectedData;
    Kind kind;
    std::uint8_t errorCode;
  };
  // The order of the tests shows here: a refusal without data is an Error although 4 bytes were
  // expected, and a letter in the third byte makes it OwnJob although the fourth is not zero
  // either.
  const Case kCases[] = {
      {"write acknowledged", {0, 0, 0, 0}, 0, Kind::Good, 0},
      {"read with its data", {0, 0, 0, 0, 0x12, 0x34}, 2, Kind::Good, 0},
      {"read one byte short", {0, 0, 0, 0, 0x12}, 2, Kind::Short, 0},
      {"header cut", {0, 0, 0}, 0, Kind::Short, 0},
      {"empty", {}, 0, Kind::Short, 0},
      {"refused without data", {0, 0, 0, 0x14}, 4, Kind::Error, 0x14},
      {"NAK to follow", {0, 0, 0, 0x36}, 0, Kind::Error, 0x36},
      {"partner sends", {0, 0, 'A', 'D', 5, 0, 0, 1, 0xFF, 0xFF, 1, 2}, 2, Kind::OwnJob, 0},
      {"partner fetches", {0, 0, 'E', 'D', 5, 0}, 0, Kind::OwnJob, 0},
  };
  for (const Case& c : kCases) {
    const ReplyTelegram reply = EvaluateReply(c.telegram, c.expectedData);
    EXPECT_EQ(reply.kind, c.kind) << c.name;
    EXPECT_EQ(reply.errorCode, c.errorCode) << c.name;
  }
}

TEST(S5ReplyTelegram, DataIsWhatTheReadAskedFor) {
  // Five data bytes follow the header but four were asked for, so the last is left out. The
  // telegram is a named variable because the reply's data points into it.
  const Bytes telegram{0, 0, 0, 0, 1, 2, 3, 4, 5};
  const ReplyTelegram reply = EvaluateReply(telegram, 4);
  ASSERT_EQ(reply.kind, Kind::Good);
  EXPECT_EQ(Bytes(reply.data.begin(), reply.data.end()), (Bytes{1, 2, 3, 4}));
}

TEST(S5ReplyTelegram, IllegalAddressCodes) {
  for (const std::uint8_t code : {std::uint8_t{0x14}, std::uint8_t{0x0C}}) {
    EXPECT_TRUE(EvaluateReply(Bytes{0, 0, 0, code}, 0).IllegalAddress()) << int{code};
  }
  EXPECT_FALSE(EvaluateReply(Bytes{0, 0, 0, 0x36}, 0).IllegalAddress());
  EXPECT_FALSE(EvaluateReply(Bytes{0, 0, 0, 0}, 0).IllegalAddress());
}

}  // namespace
