// The replies of the Yokogawa recorders: a status line ("E0" accepted, "E1" and a blank before
// a decimal error code), an ASCII listing ("EA" CR LF, data lines, "EN" CR LF), the system
// configuration (lines under headers ending with ":", closed by "END:" CR LF) and binary data
// (an 8-byte header beginning "EB" whose bytes 4 and 5 hold the count of the bytes that follow,
// least significant first; the CX's header is 6 bytes, its count in the same place; the MW100's
// count a 32-bit length). Where each reply ends in a byte stream, and the lines of a listing
// read with a bound on their length. Pure code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace nx::yokogawa {

inline constexpr std::size_t kBinaryHeaderLength = 8;
// A larger count in a binary header counts as none.
inline constexpr std::size_t kLargestBinaryCount = 65527;
inline constexpr std::size_t kCompactBinaryHeaderLength = 6;
inline constexpr std::size_t kLargestCompactBinaryCount = 65529;
inline constexpr std::size_t kListingLineLimit = 1024;

// How a reply ends.
enum class ReplyForm : std::uint8_t {
  Status,         // one line
  Listing,        // "EN" CR LF, or an "E1" line
  Configuration,  // "END:" CR LF, or an "E1" line
  Binary,         // the header and its count, or an "E1" line
  CompactBinary,  // the 6-byte header and its count, or an "E1" line
  // The MW100's: the header, whose bytes 4 to 7 hold a length N (least significant first),
  // and N - 2 bytes more; a length below 2 ends the reply at its header.
  WideBinary,
  Unbounded,  // whatever comes until a pause (the reply to a command written as it stands)
};

// The length of the whole reply at the start of `input`, or nothing while it is not whole (an
// unbounded reply never is); `lines`: the status lines of a status reply (a command and its
// "UD0" in one send).
std::optional<std::size_t> WholeReplyLength(ReplyForm form, std::span<const std::uint8_t> input, std::size_t lines = 1);

bool IsErrorReply(std::string_view reply);
// The error code of an "E1" line: the digits from its fourth character (the whole rest of the
// line where `wholeRest`, as the DX1000 and DX2000 write it); 0 when shorter than 6 bytes or
// without digits there.
int ErrorCodeOf(std::string_view line, bool wholeRest);

// A run of status lines: accepted at the first "E0" line; else the code of the last "E1" line
// (0 when the last line is another).
struct StatusReply {
  bool accepted = false;
  int code = 0;
};
StatusReply ReadStatusLines(std::string_view reply, bool wholeRest);

// What a line longer than the limit does.
enum class LongLines : std::uint8_t {
  Fail,  // fails the listing
  Cut,   // is cut there, the two characters after the cut taken as its end, the rest another line
};

// The lines of an ASCII listing after its "EA" CR LF, up to "EN". `Next` gives each line
// without its CR LF; it stops at "EN", and fails at a line not ending with CR LF or (unless
// cut) one longer than the limit.
class ListingLines {
 public:
  // Nothing unless the reply begins "EA" CR LF.
  static std::optional<ListingLines> Of(std::string_view reply, std::size_t lineLimit = kListingLineLimit,
                                        LongLines longLines = LongLines::Fail);
  // Lines of a reply without the "EA" head (the system configuration).
  static ListingLines Plain(std::string_view reply, std::size_t lineLimit, LongLines longLines = LongLines::Fail);

  // False at the end, at "EN" or at a bad line (then Failed()).
  bool Next(std::string_view& line);
  bool Failed() const { return m_failed; }

 private:
  ListingLines(std::string_view rest, std::size_t lineLimit, LongLines longLines)
      : m_rest(rest), m_limit(lineLimit), m_longLines(longLines) {}
  std::string_view m_rest;
  std::size_t m_limit;
  LongLines m_longLines;
  bool m_failed = false;
};

}  // namespace nx::yokogawa
