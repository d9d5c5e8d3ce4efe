// The messages of one tag from its checked address: the read a model and file take and the
// bytes it asks for, the write of each data type, and a reply's data turned into the tag's
// value. The drivers differ only in the dialect they pass.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drivers/protocols/pccc/address.h"
#include "drivers/protocols/pccc/messages.h"

namespace nx::pccc {

struct PcccDialect {
  bool plc5 = false;                // PLC-5 commands (0x01, 0x00, 0x26) and its order of characters
  bool swapPlc5Floats = false;      // PLC-5 floats with their 16-bit halves exchanged
  bool extendedWriteCount = false;  // 0xAB's byte count always as 0xFF and 16 bits
};

// A value in the form a tag keeps it.
struct PcccValue {
  std::int64_t integer = 0;            // Boolean (0 or 1), Char, Byte, Short, Word, Long, DWord, BCD, LBCD
  float real = 0;                      // Float
  std::string text;                    // String, 8-bit characters
  std::vector<std::uint8_t> elements;  // arrays: the elements, little-endian
};

// Where a read starts (element or word, as the frames count) and how many bytes it asks for.
struct ReadSpan {
  unsigned element = 0;
  std::size_t byteCount = 0;
};

// A tag read on its own (a String or an array): the A file asks for whole words.
ReadSpan OwnReadSpan(const PcccAddress& address);
// A read block: `bytes` from `offset` bytes into the block of its member `address`.
ReadSpan BlockReadSpan(const PcccAddress& address, std::size_t offset, std::size_t bytes);

// The function-file items (0xA3) of a read.
std::vector<FunctionFileItem> FunctionFileItems(const PcccAddress& address, const ReadSpan& span);
// The most items a read takes (one word each of a one-byte count).
inline constexpr std::size_t kMaxFunctionFileItems = 0xFF / 2;
// The longest read message: a function-file read of the most items, five bytes each.
inline constexpr std::size_t kMaxAddressReadLength = kHeaderLength + 1 + 5 * kMaxFunctionFileItems;
// The same items written into `out`; their count, 0 when they do not fit.
std::size_t FunctionFileItems(const PcccAddress& address, const ReadSpan& span, std::span<FunctionFileItem> out);

// 0xA2, 0x01 (PLC-5) or 0xA3 (MicroLogix function files). Empty when the count passes a byte.
std::vector<std::uint8_t> BuildAddressRead(const MessageHeader& header, const PcccAddress& address,
                                           const ReadSpan& span, const PcccDialect& dialect);

// The same read written into `out` (no allocation): its length, 0 when no message can be built
// or it does not fit.
std::size_t BuildAddressRead(const MessageHeader& header, const PcccAddress& address, const ReadSpan& span,
                             const PcccDialect& dialect, std::span<std::uint8_t> out);

// The write of `value` to a tag of `dataType`: 0xAB, or on the PLC-5 0x00 or 0x26. Empty when
// no message can be built (a data type the file does not write, an array of the wrong size).
std::vector<std::uint8_t> BuildAddressWrite(const MessageHeader& header, const PcccAddress& address, int dataType,
                                            const PcccValue& value, const PcccDialect& dialect);
// The same write into `out`: its length, 0 when no message can be built or it does not fit. A
// scalar's write allocates nothing.
std::size_t BuildAddressWrite(const MessageHeader& header, const PcccAddress& address, int dataType,
                              const PcccValue& value, const PcccDialect& dialect, std::span<std::uint8_t> out);

// The RTC function file's block write (0xAA): each byte pending where its mark is 0xFF, else the
// byte last read.
std::vector<std::uint8_t> BuildRtcWrite(const MessageHeader& header, const PcccAddress& address,
                                        std::span<const std::uint8_t> pending, std::span<const std::uint8_t> marks,
                                        std::span<const std::uint8_t> lastRead);
std::size_t BuildRtcWrite(const MessageHeader& header, const PcccAddress& address,
                          std::span<const std::uint8_t> pending, std::span<const std::uint8_t> marks,
                          std::span<const std::uint8_t> lastRead, std::span<std::uint8_t> out);

// The value of a single tag from its bytes at its place in the block data (before its member
// offset). Nothing when the bytes are too few or the data type is read whole (strings, arrays).
std::optional<PcccValue> DecodeTagValue(const PcccAddress& address, int dataType, std::span<const std::uint8_t> atPlace,
                                        const PcccDialect& dialect);

// A written value into the tag's bytes at its place in the block data (before its member
// offset), so that the block's data shows it until the next read: a Boolean sets or clears its
// bit alone. False, and nothing stored, when the bytes are too few or the data type is read
// whole (strings, arrays).
bool StoreTagValue(const PcccAddress& address, int dataType, const PcccValue& value, std::span<std::uint8_t> atPlace,
                   const PcccDialect& dialect);

// The value of a tag read on its own from its reply data. Nothing when the data is not what
// the tag asked for (too short, an ST length past 82).
std::optional<PcccValue> DecodeOwnRead(const PcccAddress& address, int dataType, std::span<const std::uint8_t> data,
                                       const PcccDialect& dialect);

}  // namespace nx::pccc
