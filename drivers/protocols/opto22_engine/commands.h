// The control engine's commands: the batch read of up to sixteen objects, the writes of each
// object form, and the power-up clear. Commands are 8-bit text ended by a carriage return; a
// string write and a table range write carry their bytes behind it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace nx::protocols::opto22_engine {

inline constexpr std::size_t kMaxBatchObjects = 16;
inline constexpr std::size_t kMaxStringBytes = 1024;

// The batch read of the objects of `references`, numbered `batchNumber`.
std::string BatchReadCommand(int batchNumber, std::span<const std::string> references);
// The text the engine echoes around a batch's data.
std::string BatchEcho(int batchNumber);

// A bit of an integer set or cleared in place.
std::string IntegerBitCommand(std::string_view reference, int bit, bool set);
// A bit of a table element set or cleared.
std::string TableBitCommand(std::uint32_t element, std::string_view reference, int bit, bool set);
std::string IntegerWriteCommand(std::int32_t value, std::string_view reference);
// A 64-bit integer from its two words: `high` first, as the engine takes them.
std::string Integer64WriteCommand(std::int32_t high, std::int32_t low, std::string_view reference);
std::string FloatWriteCommand(double value, std::string_view reference);
// A text (at most 1024 bytes are sent) into a string, or into element `element` of a string
// table (`element` absent for a string).
std::string StringWriteCommand(std::string_view reference, std::string_view text);
std::string StringTableWriteCommand(std::uint32_t element, std::string_view reference, std::string_view text);
// Elements `first` to `last` of a numeric table from their raw bytes.
std::string TableRangeWriteCommand(std::uint32_t first, std::uint32_t last, std::string_view reference,
                                   std::span<const std::uint8_t> raw);
std::string PowerUpClearCommand();

}  // namespace nx::protocols::opto22_engine
