// Where the GE serial engines' reads and writes go in a controller's memory, and the bytes a
// write carries, from a tag's scan-tag fields: offsets and lengths count in the selector's unit
// (bits for a bit selector, bytes for discrete memory by byte, registers for word memory), and
// data go low byte first, as the controller stores them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class CScanTag;
struct VARIANT;

namespace nx::ge {

struct GeSerialSpan {
  std::uint8_t selector = 0;
  std::uint16_t offset = 0;
  std::uint16_t length = 0;
};

// A read of a block, an array or a string.
GeSerialSpan GeSerialReadSpan(const CScanTag& record);

struct GeSerialWrite {
  GeSerialSpan span;
  std::vector<std::uint8_t> data;
  // An array or a string: its bytes as they lie in the controller (a text buffer's data).
  bool block = false;
};

// The write of the record's write value; none for a type without a write encoding here.
std::optional<GeSerialWrite> GeSerialWriteOf(const CScanTag& record);

// A string's text as it goes into its registers: at most its string length in characters,
// then a 0 byte when it is shorter and a second one when the count is then odd; the two bytes
// of each register swapped when the registers hold it high byte first.
std::vector<std::uint8_t> GeSerialStringBytes(const CScanTag& record);
// The same rules for a text value (a BSTR, else empty) of `length` characters at the most.
std::vector<std::uint8_t> GeTextBytes(const VARIANT& value, std::size_t length, bool highByteFirst);

}  // namespace nx::ge
