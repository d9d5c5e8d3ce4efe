/*
 * Finds where a reply ends in the bytes received so far, reads status lines, and splits a reply
 * into lines. WholeReplyLength returns nothing until the reply is whole, so it can be asked again
 * as input grows. ListingLines then hands out views into the reply's own text, which must outlive
 * them.
 */
#include "drivers/protocols/yokogawa/recorder_replies.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace nx::yokogawa {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string_view AsText(std::span<const std::uint8_t> input) {
  return {reinterpret_cast<const char*>(input.data()), input.size()};
}

// The length up to the first line end, when the text holds one.
std::optional<std::size_t> FirstLineLength(std::string_view text) {
  const std::size_t end = text.find(kLineEnd);
  if (end == std::string_view::npos) return std::nullopt;
  return end + kLineEnd.size();
}

// The length up to the end of the line `last` where it stands at the start of a line.
std::optional<std::size_t> LengthThroughLine(std::string_view text, std::string_view last) {
  // The closing line counts only at the start of a line, so a line ending in "TOKEN" does not end
  // a listing at its "EN".
  if (text.starts_with(last)) return last.size();
  const std::size_t at = text.find(std::string(kLineEnd) + std::string(last));
  if (at == std::string_view::npos) return std::nullopt;
  return at + kLineEnd.size() + last.size();
}

}  // namespace

bool IsErrorReply(std::string_view reply) { return reply.starts_with("E1"); }

std::optional<std::size_t> WholeReplyLength(ReplyForm form, std::span<const std::uint8_t> input, std::size_t lines) {
  const std::string_view text = AsText(input);
  if (form == ReplyForm::Unbounded) return std::nullopt;
  if (form == ReplyForm::Status) {
    std::size_t length = 0;
    // Waits for as many lines as asked for, at least one, whether they accept or refuse; two
    // commands sent together need two lines.
    for (std::size_t line = 0; line < std::max<std::size_t>(lines, 1); ++line) {
      const auto next = FirstLineLength(text.substr(length));
      if (!next) return std::nullopt;
      length += *next;
    }
    return length;
  }
  // A refusal comes as a single line in place of the expected form, so waiting for that form's own
  // ending would not finish.
  if (IsErrorReply(text)) return FirstLineLength(text);
  switch (form) {
    case ReplyForm::Listing:
      return LengthThroughLine(text, "EN\r\n");
    case ReplyForm::Configuration:
      return LengthThroughLine(text, "END:\r\n");
    case ReplyForm::Binary:
    case ReplyForm::CompactBinary: {
      const bool compact = form == ReplyForm::CompactBinary;
      const std::size_t header = compact ? kCompactBinaryHeaderLength : kBinaryHeaderLength;
      // The header must be complete before its length bytes are read.
      if (input.size() < header) return std::nullopt;
      // The count is little-endian: bytes 16 and 1 give 272.
      std::size_t count = input[4] | (std::size_t{input[5]} << 8);
      // A count past the limit is taken as 0, so the header alone makes a whole reply and the
      // caller does not wait for bytes that may not come.
      if (count > (compact ? kLargestCompactBinaryCount : kLargestBinaryCount)) count = 0;
      if (input.size() < header + count) return std::nullopt;
      return header + count;
    }
    case ReplyForm::WideBinary: {
      if (input.size() < kBinaryHeaderLength) return std::nullopt;
      std::size_t length =
          input[4] | (std::size_t{input[5]} << 8) | (std::size_t{input[6]} << 16) | (std::size_t{input[7]} << 24);
      if (length > kLargestBinaryCount) length = 0;
      // N - 2 bytes follow the header; a length below 2 cannot be taken from it.
      const std::size_t whole = kBinaryHeaderLength + (length >= 2 ? length - 2 : 0);
      // With a length of 100, the reply is whole at the header plus 98 bytes.
      if (input.size() < whole) return std::nullopt;
      return whole;
    }
    case ReplyForm::Status:
    case ReplyForm::Unbounded:
      break;
  }
  return std::nullopt;
}

int ErrorCodeOf(std::string_view line, bool wholeRest) {
  // The code starts at the fourth character, so "E1 123" gives 123, and a shorter line gives 0.
  if (line.size() < 6) return 0;
  std::string_view rest = line.substr(3);
  // The whole rest is read as a number: blanks before it are passed over.
  if (wholeRest) rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
  int code = 0;
  for (const char c : rest) {
    // Stops at the first character that is not a digit, or once the code has six digits, which
    // keeps the int from overflowing: "1234567" gives 123456.
    if (std::isdigit(static_cast<unsigned char>(c)) == 0 || code > 99999) break;
    code = code * 10 + (c - '0');
  }
  return code;
}

StatusReply ReadStatusLines(std::string_view reply, bool wholeRest) {
  StatusReply status;
  while (!reply.empty()) {
    const std::size_t end = reply.find(kLineEnd);
    const std::string_view line = reply.substr(0, end);
    // One accepting line settles the reply, even after a refusal. Without one, the code of the
    // last line read remains.
    if (line.starts_with("E0")) return {.accepted = true, .code = 0};
    status.code = IsErrorReply(line) ? ErrorCodeOf(line, wholeRest) : 0;
    if (end == std::string_view::npos) break;
    reply.remove_prefix(end + kLineEnd.size());
  }
  return status;
}

std::optional<ListingLines> ListingLines::Of(std::string_view reply, std::size_t lineLimit, LongLines longLines) {
  // A listing has to open with its own "EA" line; those four characters are dropped before the
  // walk.
  if (!reply.starts_with("EA\r\n")) return std::nullopt;
  return ListingLines(reply.substr(4), lineLimit, longLines);
}

ListingLines ListingLines::Plain(std::string_view reply, std::size_t lineLimit, LongLines longLines) {
  return {reply, lineLimit, longLines};
}

bool ListingLines::Next(std::string_view& line) {
  if (m_failed || m_rest.empty()) return false;
  const std::size_t end = m_rest.find(kLineEnd);
  // A last line without a line end is measured to the end of the text, so it can be cut as well.
  if (m_longLines == LongLines::Cut && (end == std::string_view::npos ? m_rest.size() : end) > m_limit) {
    line = m_rest.substr(0, m_limit);
    // Skips the limit plus two characters, not the whole line. With a limit of 64, a line of 100
    // characters gives 64, and the 34 after position 66 come as the next line.
    m_rest.remove_prefix(std::min(m_rest.size(), m_limit + kLineEnd.size()));
    return true;
  }
  // A line without its end, or one too long where cutting is off, fails the walk for good, as
  // later calls return false at once.
  if (end == std::string_view::npos || end > m_limit) {
    m_failed = true;
    return false;
  }
  line = m_rest.substr(0, end);
  m_rest.remove_prefix(end + kLineEnd.size());
  // "EN" is not handed out, and whatever follows it is dropped, so further calls also report the
  // end.
  if (line == "EN") {
    m_rest = {};
    return false;
  }
  return true;
}

}  // namespace nx::yokogawa
