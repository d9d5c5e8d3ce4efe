// The data of write telegrams to S5 controllers: words and double words in the device's byte
// order, values in the formats KC, KT, KG and BCD held to what the format takes, and strings
// with the terminator the controller's program expects.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace nx::protocols::s5 {

// Words travel high byte first (the controller's order) unless the device reverses them.
enum class ByteOrder : std::uint8_t { HighFirst, LowFirst };

void AppendWord(std::vector<std::uint8_t>& out, std::uint16_t word, ByteOrder order);
void AppendDword(std::vector<std::uint8_t>& out, std::uint32_t dword, ByteOrder order);
// `data` holds at least 2 (4) bytes.
std::uint16_t ReadWord(std::span<const std::uint8_t> data, ByteOrder order);
std::uint32_t ReadDword(std::span<const std::uint8_t> data, ByteOrder order);

// The word of a bit write: `mask` set or cleared in the word the tag holds (host order).
std::uint16_t WordWithBit(std::uint16_t word, std::uint16_t mask, bool on);
// The word of a byte write: `mask`'s bits cleared, `value` put in the low byte (format KR) or
// the high byte.
std::uint16_t WordWithByte(std::uint16_t word, std::uint16_t mask, std::uint8_t value, bool lowByte);

// A counter value, taken as an unsigned 16-bit value and held to 999, in BCD.
std::uint16_t KcWriteWord(std::int64_t value);
// A time in ms as a timer word; a negative time is the shortest.
std::uint16_t KtWriteWord(std::int64_t ms);
// A float as KG; one KG cannot hold is written as zeros.
std::uint32_t KgWriteDword(float value);
// BCD held to 9999 and 99999999; a negative value is 0.
std::uint16_t BcdWriteWord(std::int64_t value);
std::uint32_t BcdWriteDword(std::int64_t value);

// The data of a string write: the text's bytes (at most `maxLength` of them), padded to whole
// words; a shorter text is followed by a zero byte, in a word of its own when the text fills
// its last word. Its size / 2 is the telegram's length in words.
std::vector<std::uint8_t> StringWriteData(std::string_view text, std::size_t maxLength);

}  // namespace nx::protocols::s5
