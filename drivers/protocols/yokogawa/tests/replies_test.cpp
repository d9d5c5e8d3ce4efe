// Where each reply form ends in a stream arriving in pieces, the codes of "E1" lines and the
// lines of a listing with their bounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "drivers/protocols/yokogawa/recorder_replies.h"

namespace nx::yokogawa {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::optional<std::size_t> EndOf(ReplyForm form, const std::string& text) {
  const auto bytes = Bytes(text);
  return WholeReplyLength(form, bytes);
}

TEST(RecorderRepliesTest, EachFormEndsWhereItsLastLineOrCountSays) {
  struct Case {
    ReplyForm form;
    std::string input;
    std::optional<std::size_t> end;
  };
  const std::string binary = std::string("EB\r\n", 4) + std::string("\x03\x00\x00\x00", 4) + "abc";
  const Case cases[] = {
      {ReplyForm::Status, "E0\r\n", 4},
      {ReplyForm::Status, "E0\r", std::nullopt},
      {ReplyForm::Listing, "EA\r\nSA01,1,OFF\r\nEN\r\n", 20},
      {ReplyForm::Listing, "EA\r\nSA01,1,OFF\r\nEN\r", std::nullopt},
      // A data line that merely holds "EN" does not end it.
      {ReplyForm::Listing, "EA\r\nSTEN\r\n", std::nullopt},
      {ReplyForm::Listing, "E1 403\r\nrest", 8},
      {ReplyForm::Configuration, "MODEL:\r\nDX100\r\nEND:\r\n", 21},
      {ReplyForm::Configuration, "MODEL:\r\nDX100\r\n", std::nullopt},
      // An error to a binary request ends at its line, without waiting for a header.
      {ReplyForm::Binary, "E1 12\r\n", 7},
      {ReplyForm::Binary, binary.substr(0, 7), std::nullopt},
      {ReplyForm::Binary, binary.substr(0, 10), std::nullopt},
      {ReplyForm::Binary, binary, 11},
      // A count past the largest counts as none.
      {ReplyForm::Binary, std::string("EB\r\n\xF9\xFF\x00\x00", 8), 8},
      // The CX's header is 6 bytes, its largest count two more.
      {ReplyForm::CompactBinary, binary.substr(0, 5), std::nullopt},
      {ReplyForm::CompactBinary,
       std::string("EB\r\n\x03\x00"
                   "abc",
                   9),
       9},
      {ReplyForm::CompactBinary,
       std::string("EB\r\n\x03\x00"
                   "ab",
                   8),
       std::nullopt},
      {ReplyForm::CompactBinary, std::string("EB\r\n\xF9\xFF", 6), std::nullopt},
      {ReplyForm::CompactBinary, std::string("EB\r\n\xFA\xFF", 6), 6},
      {ReplyForm::CompactBinary, "E1 12\r\n", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(EndOf(c.form, c.input), c.end) << c.input;
  // A command and its "UD0" are answered with a line each; a command's reply has no end.
  const auto two = Bytes("E0\r\nE0\r\n");
  EXPECT_EQ(WholeReplyLength(ReplyForm::Status, std::span(two).first(4), 2), std::nullopt);
  EXPECT_EQ(WholeReplyLength(ReplyForm::Status, two, 2), 8u);
  EXPECT_EQ(WholeReplyLength(ReplyForm::Unbounded, two), std::nullopt);
}

TEST(RecorderRepliesTest, ErrorCodesAndStatusLines) {
  EXPECT_EQ(ErrorCodeOf("E1 403", false), 403);
  EXPECT_EQ(ErrorCodeOf("E1 40", false), 0);  // shorter than six bytes
  EXPECT_EQ(ErrorCodeOf("E1 12:Unknown", false), 12);
  EXPECT_EQ(ErrorCodeOf("E1   401", true), 401);
  EXPECT_EQ(ErrorCodeOf("E1 99999999999999", false), 999999);  // bounded, never overflows

  EXPECT_TRUE(ReadStatusLines("E0\r\n", false).accepted);
  const StatusReply login = ReadStatusLines("Welcome\r\nE1 400\r\n", false);
  EXPECT_FALSE(login.accepted);
  EXPECT_EQ(login.code, 400);
  EXPECT_EQ(ReadStatusLines("E1 400\r\nready\r\n", false).code, 0);  // the last line counts
}

TEST(RecorderRepliesTest, ListingLinesStopAtTheEndLineAndFailBadLines) {
  auto lines = ListingLines::Of("EA\r\nSR01,VOLT\r\nEN\r\nSR02\r\n");
  ASSERT_TRUE(lines.has_value());
  std::string_view line;
  ASSERT_TRUE(lines->Next(line));
  EXPECT_EQ(line, "SR01,VOLT");
  EXPECT_FALSE(lines->Next(line));
  EXPECT_FALSE(lines->Failed());

  EXPECT_FALSE(ListingLines::Of("EB\r\n").has_value());

  auto unterminated = ListingLines::Of("EA\r\nSR01");
  EXPECT_FALSE(unterminated->Next(line));
  EXPECT_TRUE(unterminated->Failed());

  const std::string longLine = "EA\r\n" + std::string(1025, 'x') + "\r\nEN\r\n";
  auto tooLong = ListingLines::Of(longLine);
  EXPECT_FALSE(tooLong->Next(line));
  EXPECT_TRUE(tooLong->Failed());
}

}  // namespace
}  // namespace nx::yokogawa
