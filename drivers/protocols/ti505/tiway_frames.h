// The TIWAY host adapter's ASCII framing. Every frame is ':', a length word (the frame's
// characters from ':' to ';' inclusive), the frame's bytes as upper-case hex (pairs as
// big-endian words, a lone last byte as two digits), a checksum word and ';'. A long frame
// carries a request for one secondary: its first six bytes are the address word (0x01 and the
// secondary), the count word (data bytes + 2) and the primitive word (primitive, then the memory
// type's code or the task code). A short frame carries a command for the adapter itself. The
// checksum is the two's complement of the 16-bit sum of the length and every word, a lone last
// byte counting as a high byte. The adapter answers in the same form, ended by a line feed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/protocols/ti505/reply.h"

namespace nx::ti505 {

// The longest frame the channel builds or keeps, in characters.
inline constexpr std::size_t kMaxTiwayFrameCharacters = 600;
// The most characters a reply keeps between ':' and ';'.
inline constexpr std::size_t kMaxTiwayReplyCharacters = kMaxTiwayFrameCharacters - 2;

// Primitives of a long frame.
inline constexpr std::uint8_t kTiwayReadPrimitive = 0x20;
inline constexpr std::uint8_t kTiwayWritePrimitive = 0x30;
inline constexpr std::uint8_t kTiwayTaskPrimitive = 0x01;
// The address word's first byte in a request, and the status byte of a good reply.
inline constexpr std::uint8_t kTiwayRequestStatus = 0x01;

// The adapter's commands.
namespace tiway_command {
inline constexpr std::uint8_t kConnectSecondary = 0x04;
inline constexpr std::uint8_t kSecondaryLog = 0x06;
inline constexpr std::uint8_t kSourceId = 0x10;
inline constexpr std::uint8_t kWriteHiuConfiguration = 0x11;
inline constexpr std::uint8_t kReadHiuConfiguration = 0x12;
inline constexpr std::uint8_t kAllocateBuffers = 0x13;
inline constexpr std::uint8_t kDefineMacro = 0x14;
inline constexpr std::uint8_t kReadMacro = 0x15;
inline constexpr std::uint8_t kEnableMacro = 0x16;
inline constexpr std::uint8_t kMacroResources = 0x18;
inline constexpr std::uint8_t kLinkMacros = 0x1C;
inline constexpr std::uint8_t kWriteHostConfiguration = 0x20;
inline constexpr std::uint8_t kReadHostConfiguration = 0x21;
inline constexpr std::uint8_t kWriteNetworkManagerConfiguration = 0x30;
inline constexpr std::uint8_t kReadNetworkManagerConfiguration = 0x31;
inline constexpr std::uint8_t kSoftReset = 0xFE;
inline constexpr std::uint8_t kHardReset = 0xFF;
}  // namespace tiway_command

// The adapter's error codes that the driver acts on by name.
namespace tiway_error {
inline constexpr std::uint16_t kCommandTimeout = 0x0001;
inline constexpr std::uint16_t kUnrecognizedCommand = 0x0084;
inline constexpr std::uint16_t kSecondaryNotConnected = 0x0088;
inline constexpr std::uint16_t kHiuNotInitialized = 0x100B;
inline constexpr std::uint16_t kMacroLinkError = 0x2020;
}  // namespace tiway_error

// The header of a long frame or reply.
struct TiwayLongHeader {
  std::uint8_t status = kTiwayRequestStatus;  // the address word's first byte
  std::uint8_t secondary = 0;
  std::uint8_t primitive = 0;
  std::uint8_t code = 0;  // the memory type's protocol code or the task code
};

// The short frame of `bytes`; empty when it would be longer than kMaxTiwayFrameCharacters.
std::string FormatShortFrame(std::span<const std::uint8_t> bytes);
// The long frame of `header` and `data`; empty when it would be longer than
// kMaxTiwayFrameCharacters.
std::string FormatLongFrame(const TiwayLongHeader& header, std::span<const std::uint8_t> data);

// The bytes of a reply's text (the characters between ':' and ';'): upper-case hex whose
// length word matches the text and whose checksum holds. Nothing when any of that fails.
std::optional<std::vector<std::uint8_t>> TiwayFrameBytes(std::string_view text);

// A long reply: its header and its data bytes.
struct TiwayLongReply {
  TiwayLongHeader header;
  std::vector<std::uint8_t> data;
};
// The long reply `text` spells (20 characters or more, its count matching its length).
std::optional<TiwayLongReply> ParseLongReply(std::string_view text);

// An error reply to a long frame: 14 characters (status and a 16-bit code) or 16 (one byte
// more).
struct TiwayErrorReply {
  std::uint8_t status = 0;
  std::uint16_t code = 0;
  std::optional<std::uint8_t> extra;  // the 16-character form's last byte
};
std::optional<TiwayErrorReply> ParseErrorReply(std::string_view text);

// A command reply: the payload bytes; byte 0 is the command's echo, or 0 when the adapter
// reports an error (`AdapterErrorCode`).
struct TiwayCommandReply {
  std::vector<std::uint8_t> payload;
  std::uint8_t Echo() const { return payload.empty() ? 0 : payload[0]; }
  // The 16-bit code after an echo of 0; nothing when the reply is no such error.
  std::optional<std::uint16_t> AdapterErrorCode() const;
  // Payload byte `index`, 0 when the reply is shorter.
  std::uint8_t Byte(std::size_t index) const { return index < payload.size() ? payload[index] : 0; }
  // The big-endian word at payload byte `index`, 0 when the reply is shorter.
  std::uint16_t Word(std::size_t index) const;
};
// The command reply `text` spells; with `connect`, only a reply of 2 or 3 payload bytes.
std::optional<TiwayCommandReply> ParseCommandReply(std::string_view text, bool connect = false);

// What the adapter answered to a long frame or a macro read: data, or an error of the adapter,
// of the secondary or of the task.
struct TiwayDataReply {
  enum class Kind : std::uint8_t {
    Good,
    AdapterError,    // the adapter refused the request: `code`
    SecondaryError,  // the secondary refused it: `code`
    TaskError,       // a loop or alarm task failed: `code`, and `extra` when the reply had more
  };
  Kind kind = Kind::Good;
  std::uint16_t code = 0;
  std::uint16_t extra = 0;
  TiwayLongHeader header;
  std::uint16_t mrsw = 0;          // a macro read's status word
  std::vector<std::uint8_t> data;  // a good reply's value bytes
};

// A reply to a read (0x20) or write (0x30) of memory: a long reply, or an error reply when it
// is shorter than 20 characters.
std::optional<TiwayDataReply> ParseMemoryReply(std::string_view text);
// A reply to the task primitive that reads or writes a loop or alarm variable.
std::optional<TiwayDataReply> ParseLoopAlarmReadReply(std::string_view text);
std::optional<TiwayDataReply> ParseLoopAlarmWriteReply(std::string_view text);

// A reply to a macro read (0x15): the echo, a byte that is 0 for a secondary error (its code in
// the first data word), the count of data bytes (16 bits), the secondary, the read primitive and
// the memory type's code, the MRSW word, then the data. The data taken is bounded by what the
// reply carries. Shorter than 26 characters: an error reply.
inline constexpr std::size_t kTiwayMacroReadHeaderBytes = 9;
std::optional<TiwayDataReply> ParseMacroReadReply(std::string_view text);

// Collects a reply: drops ':', keeps every character up to ';' (at most
// kMaxTiwayReplyCharacters; `Overflowed` says when more came) and is whole at the first line
// feed after it, ignoring anything in between.
class TiwayReplyAssembler {
 public:
  void Reset();
  ReplyFeed Take(std::uint8_t c);
  std::string_view Text() const { return m_text.Text(); }
  bool Overflowed() const { return m_text.Overflowed(); }
  // Whether ';' has come.
  bool Ended() const { return m_ended; }

 private:
  ReplyCharacters<kMaxTiwayReplyCharacters> m_text;
  bool m_ended = false;
};

}  // namespace nx::ti505
