// The address check of the 505 serial driver: a memory type of up to four letters and its
// number, with ".b" for a bit of a V, K or STW word or the step of a drum preset, and "[c]" or
// "[r][c]" for an array of V words (V100, V100.3, DCP3.16, V1 [10][10], WX5, TCC12, Y5). The
// check takes the requested data type and access (in/out: a default is replaced by the
// address's own) and the device's bit options, and gives the record the request engine places
// and the normal form written back into the tag.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/ti505/common/addressing/bit_masks.h"
#include "drivers/ti505/common/addressing/serial_memory_types.h"

namespace nx::ti505 {

struct _tag505SERADDRESS {
  const SerialMemoryType* type = nullptr;
  std::uint32_t number = 0;
  int bit = -1;            // as typed; the step of a drum preset; -1 for none
  std::uint16_t mask = 0;  // of a bit of a word; 0 for a whole value
  std::uint32_t rows = 0;  // 0: no index form
  std::uint32_t columns = 0;
  int dataType = DATATYPE_DEFAULT;
  int access = -1;
  bool IsArray() const { return rows > 0; }
  std::uint32_t Elements() const { return IsArray() ? rows * columns : 1; }
};

// The grammar alone: the memory type, number, bit and index of the text, or a check code of
// drivers/vallib_3/driver_hooks.h (1 syntax, 7 array size).
int Parse505SerialAddress(std::u16string_view text, _tag505SERADDRESS& out);

// The whole check: the grammar, then the access, the data type, the number range and the bit,
// in that order. `type` and `access` are in/out (-1 asks for the address's default).
int Check505SerialAddress(std::u16string_view text, int& type, int& access, const BitOptions& bits,
                          _tag505SERADDRESS& out);

// "V00100", "V00100.3", "V00001[1][10]".
std::u16string SerialNormalForm(const _tag505SERADDRESS& address);

}  // namespace nx::ti505
