// The memory of S7 controllers as the S7 drivers name it: the memory classes of an address
// (each with its S7 area code and the size of one element), and the formats in which values of
// an address are coded.
#pragma once

#include <cstdint>

namespace nx::protocols::s7 {

enum class MemoryClass : std::uint8_t {
  S200SMemory = 0,        // S memory of the S7-200
  S200Special = 1,        // special memory SM of the S7-200
  S200AnalogInputs = 2,   // AI words of the S7-200
  S200AnalogOutputs = 3,  // AQ words of the S7-200
  Counter = 4,            // S7-300/400 counters, 2 bytes each
  Timer = 5,              // S7-300/400 timers, 2 bytes each
  S200Counter = 6,        // S7-200 counters, a status byte and a word
  S200Timer = 7,          // S7-200 timers, a status byte and a double word
  S200HighSpeed = 8,      // S7-200 high-speed counters, a status byte and a double word
  PeripheralInputs = 9,
  PeripheralOutputs = 10,
  Inputs = 11,
  Outputs = 12,
  Flags = 13,
  DataBlock = 14,
  S200VMemory = 15,  // V memory of the S7-200: data block 1
};
inline constexpr int kMemoryClassCount = 16;

// The S7 area code of the class in read and write items.
std::uint8_t AreaCode(MemoryClass memoryClass);

// Bytes of one element: counters and timers by their layout, every other class one byte.
std::uint32_t ElementBytes(MemoryClass memoryClass);

// Counters, timers and high-speed counters, whose elements are numbered, not their bytes.
bool IsCounterOrTimer(MemoryClass memoryClass);
// The S7-200 counters, timers and high-speed counters, whose value follows a status byte.
bool HasStatusByte(MemoryClass memoryClass);

enum class ValueFormat : std::uint8_t {
  Plain = 0,        // the value of the data type
  RightByte = 1,    // the low-order byte of a data word
  DateAndTime = 2,  // 8 BCD bytes, read as text
  S7String = 3,     // maximum length, current length, characters
  Characters = 4,   // characters without a header
  Bcd16 = 5,
  Bcd32 = 6,
  RightByteKr = 7,  // the S5 spelling of the right byte
  S5Time = 9,       // an S5 time word, in milliseconds
  CounterBcd = 10,  // three BCD digits, 0 to 999
};

bool IsRightByte(ValueFormat format);

}  // namespace nx::protocols::s7
