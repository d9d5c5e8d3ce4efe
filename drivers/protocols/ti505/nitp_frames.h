// NITP, the ASCII framing of the 505 serial protocol: a request is ':' and upper-case hex
// text: a header word whose high byte is the frame's length in characters (from ':' to ';'
// inclusive) and whose low byte is the request code, the request's bytes, a checksum word and
// ';'. The controller answers in the same form, ended by CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "drivers/protocols/ti505/reply.h"

namespace nx::ti505 {

// The longest frame the one-byte length can give, in characters.
inline constexpr std::size_t kMaxNitpFrameCharacters = 255;
// The reply characters between ':' and ';' that are kept; a longer reply is of no use.
inline constexpr std::size_t kMaxNitpReplyCharacters = 128;

// The two's complement of the 16-bit sum of `bytes` read as big-endian words (a last lone byte
// counting as the high byte of a word).
std::uint16_t NitpChecksum(std::span<const std::uint8_t> bytes);

// The request of `code` with `body` (each byte two hex characters); empty when it would be
// longer than kMaxNitpFrameCharacters.
std::vector<std::uint8_t> NitpFrame(std::uint8_t code, std::span<const std::uint8_t> body);

// Collects a reply: every character but ':' up to ';', then CR, then LF.
class NitpReplyAssembler {
 public:
  void Reset();
  ReplyFeed Take(std::uint8_t c);
  // The characters between ':' and ';' (at most kMaxNitpReplyCharacters; `Overflowed` says
  // when more came).
  std::string_view Text() const { return m_text.Text(); }
  bool Overflowed() const { return m_text.Overflowed(); }

 private:
  enum class Stage : std::uint8_t { Text, Semicolon, CarriageReturn, Ended };

  ReplyCharacters<kMaxNitpReplyCharacters> m_text;
  Stage m_stage = Stage::Text;
};

// Judges an assembled reply to a request of `code` that reads `dataBytes` bytes (0 for a
// write, whose reply carries no data).
Ti505Reply JudgeNitpReply(const NitpReplyAssembler& reply, std::uint8_t code, std::size_t dataBytes);

}  // namespace nx::ti505
