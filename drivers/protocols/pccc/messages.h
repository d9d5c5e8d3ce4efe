// PCCC application messages (command 0x0F and its function codes): the request builders of the
// reads and writes the Allen-Bradley drivers send, the transaction number, the reply check, and
// the data conversions both directions share. A message starts at DST; the link framing (DF1, a
// card mailbox, an encapsulation header) wraps it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nx::pccc {

inline constexpr std::uint8_t kCommand = 0x0F;

// Function codes.
namespace fnc {
inline constexpr std::uint8_t kTypedRead = 0xA2;
inline constexpr std::uint8_t kTypedMaskedWrite = 0xAB;
inline constexpr std::uint8_t kTypedWrite = 0xAA;
inline constexpr std::uint8_t kFunctionFileRead = 0xA3;
inline constexpr std::uint8_t kWordRangeRead = 0x01;
inline constexpr std::uint8_t kWordRangeWrite = 0x00;
inline constexpr std::uint8_t kReadModifyWrite = 0x26;
}  // namespace fnc

// DST, SRC, CMD, STS and the two TNS bytes.
inline constexpr std::size_t kHeaderLength = 6;
// The STS that says an extended status byte follows the TNS.
inline constexpr std::uint8_t kExtendedStatus = 0xF0;
// A number from this value up is sent as 0xFF and a 16-bit little-endian value.
inline constexpr unsigned kExtendedNumber = 0xFF;
// PLC-5 level masks: file and element present, or file, element and sub-element.
inline constexpr std::uint8_t kLevelFileElement = 0x06;
inline constexpr std::uint8_t kLevelFileElementSub = 0x0E;
// File type code of the RTC function file in a block write.
inline constexpr std::uint8_t kRtcBlockType = 0xE4;
inline constexpr std::size_t kRtcBlockBytes = 14;
// The longest ST string.
inline constexpr std::size_t kMaxStLength = 82;

// The per-channel transaction number: starts at 32 and runs 33, 34, ..., 255, 32, 33, ...
// Advance it before each new request, never before a retry of the same bytes.
class TnsCounter {
 public:
  std::uint16_t Next() {
    m_value = Peek();
    return m_value;
  }
  // The number Next gives, without taking it.
  std::uint16_t Peek() const { return m_value < 255 ? static_cast<std::uint16_t>(m_value + 1) : std::uint16_t{32}; }
  std::uint16_t Current() const { return m_value; }

 private:
  std::uint16_t m_value = 32;
};

struct MessageHeader {
  std::uint8_t dst = 0;
  std::uint8_t src = 0;
  std::uint16_t tns = 0;
};

// Appends a file or element number: one byte below 255, else 0xFF and the value little-endian.
void PutExtended(std::vector<std::uint8_t>& out, unsigned value);

// 0xA2: byte count, file number, file type code, element, sub-element 0.
std::vector<std::uint8_t> BuildTypedRead(const MessageHeader& header, unsigned fileNumber, std::uint8_t fileType,
                                         unsigned element, std::uint8_t byteCount);

struct MaskedWrite {
  unsigned fileNumber = 0;  // a function file's instance (one byte) when functionFile is set
  std::uint8_t fileType = 0;
  unsigned element = 0;
  std::uint8_t subElement = 0;
  std::uint16_t mask = 0xFFFF;
  std::span<const std::uint8_t> data = {};
  bool functionFile = false;
  bool extendedCount = false;  // the byte count as 0xFF and 16 bits whatever its value
};

// 0xAB of a data file or a function file; the byte count is the data's length. Empty when the
// data does not fit the count (one byte unless extended).
std::vector<std::uint8_t> BuildTypedMaskedWrite(const MessageHeader& header, const MaskedWrite& write);
// The write builders that write into a caller's buffer (no allocation): each returns the
// message's length, 0 when the message cannot be built or does not fit `out`. The vector forms
// build through them.
std::size_t BuildTypedMaskedWrite(const MessageHeader& header, const MaskedWrite& write, std::span<std::uint8_t> out);

// 0xAA of the whole RTC function file.
std::vector<std::uint8_t> BuildRtcBlockWrite(const MessageHeader& header, std::uint8_t instance,
                                             std::span<const std::uint8_t, kRtcBlockBytes> data);
std::size_t BuildRtcBlockWrite(const MessageHeader& header, std::uint8_t instance,
                               std::span<const std::uint8_t, kRtcBlockBytes> data, std::span<std::uint8_t> out);

struct FunctionFileItem {
  std::uint8_t instance = 0;
  std::uint8_t fileType = 0;
  std::uint8_t element = 0;
  std::uint8_t subElement = 0;
};

// 0xA3: five bytes per item.
std::vector<std::uint8_t> BuildFunctionFileRead(const MessageHeader& header, std::span<const FunctionFileItem> items);

// 0x01 (PLC-5): byte count / 2 words from the element on.
std::vector<std::uint8_t> BuildWordRangeRead(const MessageHeader& header, unsigned fileNumber, unsigned element,
                                             std::uint8_t byteCount);

// The read builders that write into a caller's buffer instead: each returns the message's
// length, 0 when the message does not fit `out`. The forms above build through them.
std::size_t BuildTypedRead(const MessageHeader& header, unsigned fileNumber, std::uint8_t fileType, unsigned element,
                           std::uint8_t byteCount, std::span<std::uint8_t> out);
std::size_t BuildFunctionFileRead(const MessageHeader& header, std::span<const FunctionFileItem> items,
                                  std::span<std::uint8_t> out);
std::size_t BuildWordRangeRead(const MessageHeader& header, unsigned fileNumber, unsigned element,
                               std::uint8_t byteCount, std::span<std::uint8_t> out);

struct WordRangeWrite {
  std::uint8_t totalTransaction = 1;  // in words
  std::uint8_t levelMask = kLevelFileElement;
  unsigned fileNumber = 0;
  unsigned element = 0;
  std::uint8_t subElement = 0;  // sent only with kLevelFileElementSub
  std::span<const std::uint8_t> data = {};
};

// 0x00 (PLC-5).
std::vector<std::uint8_t> BuildWordRangeWrite(const MessageHeader& header, const WordRangeWrite& write);
std::size_t BuildWordRangeWrite(const MessageHeader& header, const WordRangeWrite& write, std::span<std::uint8_t> out);

struct ReadModifyWrite {
  std::uint8_t levelMask = kLevelFileElement;
  unsigned fileNumber = 0;
  unsigned element = 0;
  std::uint8_t subElement = 0;  // sent only with kLevelFileElementSub
  std::uint16_t andMask = 0;
  std::uint16_t orMask = 0;
};

// 0x26 (PLC-5).
std::vector<std::uint8_t> BuildReadModifyWrite(const MessageHeader& header, const ReadModifyWrite& write);
std::size_t BuildReadModifyWrite(const MessageHeader& header, const ReadModifyWrite& write,
                                 std::span<std::uint8_t> out);

enum class ReplyCause {
  Ok,
  Short,           // fewer than the header's bytes
  Status,          // STS not 0
  TnsMismatch,     // not the answer to this request
  LengthMismatch,  // a read's data is not the byte count asked for
  Command,         // CMD is not the reply to 0x0F
};

std::string_view ReplyCauseName(ReplyCause cause);

struct ReplyVerdict {
  ReplyCause cause = ReplyCause::Short;
  std::uint8_t status = 0;
  std::uint8_t extendedStatus = 0;     // only when status is kExtendedStatus
  std::span<const std::uint8_t> data;  // Ok: the bytes after the header
  std::uint16_t tns = 0;               // the reply's TNS, once read
};

// Checks, in this order: STS (with EXT STS when it is 0xF0), the TNS against the request's, and
// for a read (readBytes set) the data length. CMD is not checked.
ReplyVerdict CheckReply(std::span<const std::uint8_t> reply, std::uint16_t tns, std::optional<std::size_t> readBytes);

// The PCCC part that the CIP carriers (Execute PCCC), the DH+ link header and the ENI module
// carry: CMD, STS, TNS high byte first, FNC and its parameters, the message without DST and SRC.
inline constexpr std::size_t kCarrierHeaderLength = 4;
inline constexpr std::uint8_t kReplyCommand = kCommand | 0x40;
// The carrier form of a message (or a reply) in the library's form; empty when it is shorter
// than its header.
std::vector<std::uint8_t> ToCarrierCommand(std::span<const std::uint8_t> message);
// The library's form of a carrier command, as a controller's side reads it; empty when it is
// shorter than its header.
std::vector<std::uint8_t> FromCarrierCommand(std::uint8_t dst, std::uint8_t src, std::span<const std::uint8_t> command);
// Checks a carrier reply (CMD, STS, TNS high byte first, data) in this order: the TNS, CMD 0x4F,
// STS (a nonzero one with the first data byte as its extended status), and the data length when
// readBytes is set (0 for a write; a function-file read's items are counted when unpacked).
ReplyVerdict CheckCarrierReply(std::span<const std::uint8_t> reply, std::uint16_t tns,
                               std::optional<std::size_t> readBytes);

// Copies the item words of a 0xA3 reply's data (three bytes per item, the word in the last two)
// into `out`, contiguous, and returns their byte count; 0 when the data is not three bytes for
// each item or `out` is too short.
std::size_t UnpackFunctionFileReply(std::span<const std::uint8_t> data, std::size_t items, std::span<std::uint8_t> out);

// Exchanges the two bytes of every whole word (A-file characters, char and byte arrays).
void SwapBytesInWords(std::span<std::uint8_t> bytes);

// A float from its four little-endian bytes, the 16-bit halves exchanged when asked; infinities,
// not-a-numbers, zeros and denormals read as 0.
float DecodeFloat(std::span<const std::uint8_t, 4> bytes, bool swapHalves);
std::array<std::uint8_t, 4> EncodeFloat(float value, bool swapHalves);

// ST string: a length word, then the characters with the bytes of every word exchanged and a 0 pad
// for an odd length; at most kMaxStLength characters are sent.
std::vector<std::uint8_t> EncodeStString(std::string_view text);
// Empty optional when the length word passes kMaxStLength or the data is shorter than it says.
std::optional<std::string> DecodeStString(std::span<const std::uint8_t> data);

}  // namespace nx::pccc
