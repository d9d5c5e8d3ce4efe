// The SNP frames of the GE Series 90 serial protocol: the attach and its response, the 40-byte
// mailboxes of requests and replies, and the text buffers that carry longer data, each closed by
// the rotating-XOR block check. Pure code: no port or clock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace nx::protocols::ge {

inline constexpr std::uint8_t kSnpEsc = 0x1B;
inline constexpr std::uint8_t kSnpEtb = 0x17;
inline constexpr std::uint8_t kSnpAck = 0x06;
inline constexpr std::uint8_t kSnpNak = 0x15;

inline constexpr std::size_t kSnpAttachBytes = 24;
inline constexpr std::size_t kSnpMailboxBytes = 40;
inline constexpr std::size_t kSnpTextOverhead = 8;
inline constexpr std::size_t kSnpMaxTextData = 504;  // of the master's text buffer
inline constexpr std::size_t kSnpShortWriteBytes = 4;
inline constexpr std::size_t kSnpReplyDataBytes = 6;

enum SnpService : std::uint8_t { kSnpReadMemory = 0x04, kSnpWriteMemory = 0x07, kSnpChangePrivilege = 0x21 };

// XOR of each byte into an accumulator rotated left by one bit after each.
std::uint8_t SnpBlockCheck(std::span<const std::uint8_t> bytes);

// The controller's SNP ID into its 8 bytes: at most 8 characters, zero-padded, a character
// above 0xFF as '?'.
void PutSnpId(std::span<std::uint8_t, 8> at, std::u16string_view deviceId);

using SnpAttachFrame = std::array<std::uint8_t, kSnpAttachBytes>;
using SnpMailbox = std::array<std::uint8_t, kSnpMailboxBytes>;

// The attach of the controller with the SNP ID.
SnpAttachFrame BuildSnpAttach(std::u16string_view deviceId);

enum class SnpAttachOutcome : std::uint8_t { Attached, Refused, BadFrame };
struct SnpAttachReply {
  SnpAttachOutcome outcome = SnpAttachOutcome::BadFrame;
  int turnaroundMs = 0;  // 256 x the digit of byte 10 + the digit of byte 11
};
// A first byte NAK refuses; the check code is two hexadecimal digits, as are bytes 10 and 11.
SnpAttachReply ParseSnpAttachReply(std::span<const std::uint8_t, kSnpAttachBytes> frame);

// A request with its data in the mailbox: a read, a write of at most 4 bytes.
struct SnpMemoryRequest {
  std::uint8_t sequence = 0;
  std::uint8_t service = kSnpReadMemory;
  std::uint8_t selector = 0;
  std::uint16_t offset = 0;  // in the selector's unit: bits, bytes or registers
  std::uint16_t length = 0;  // the same unit
};
SnpMailbox BuildSnpMailboxRequest(const SnpMemoryRequest& request, std::span<const std::uint8_t> shortData);
// A write whose `dataBytes` bytes follow in a text buffer.
SnpMailbox BuildSnpTextRequest(const SnpMemoryRequest& request, std::uint16_t dataBytes);
SnpMailbox BuildSnpPrivilegeRequest(std::uint8_t sequence, std::uint8_t level);
// ESC 'T', the data (at most 504 bytes), ETB, three 0 bytes, status 0 and the check.
std::vector<std::uint8_t> BuildSnpTextBuffer(std::span<const std::uint8_t> data);

// DataInMailbox: an acknowledge (0xD4) with no text buffer announced; DataInText: an
// acknowledge (0x94) that announces one; Error: any other type, or an acknowledge with or
// without a text buffer where the other was due; BadLength: a text buffer announced shorter
// than its frame or longer than the receiver holds; BadFrame: not a mailbox, or a wrong check.
enum class SnpReplyKind : std::uint8_t { DataInMailbox, DataInText, Error, BadLength, BadFrame };
struct SnpMailboxReply {
  SnpReplyKind kind = SnpReplyKind::BadFrame;
  std::uint8_t type = 0;
  std::array<std::uint8_t, kSnpReplyDataBytes> data{};
  std::size_t textBytes = 0;  // the whole text buffer announced to follow (an error's too)
};
SnpMailboxReply ParseSnpMailboxReply(std::span<const std::uint8_t, kSnpMailboxBytes> frame, std::size_t textCapacity);

// The data of a whole received text buffer; none when its frame or check is wrong.
std::optional<std::span<const std::uint8_t>> ParseSnpTextBuffer(std::span<const std::uint8_t> frame);

}  // namespace nx::protocols::ge
