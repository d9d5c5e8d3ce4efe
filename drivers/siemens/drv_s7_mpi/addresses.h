// The address check of the MPI driver: S7-300/400 inputs, outputs, flags, data blocks 0-16383,
// timers and counters with German or English area letters (EW4 or IW4, M10.3 or F10.3,
// DB5.DBW10), ".N" for a string of N bytes, a format word (KT or ",S7TIME", KG or ",REAL",
// ...: the driver's table in drivers/protocols/s7/format_words.h) and "[c]" or "[r][c]" for an
// array, in that order: MW4KT[3], DB1.DBD0,REAL[2][2]. Blanks count nowhere. The tag's data type
// and access decide the rest: a default type or access is replaced by the address's own, and the
// text is given back in its normal form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/protocols/s7/memory_areas.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::s7mpi {

using protocols::s7::MemoryClass;
using protocols::s7::ValueFormat;

// The longest string an address names, and the most bytes an array takes.
inline constexpr std::uint32_t kMaxStringLength = 210;
inline constexpr std::uint32_t kMaxArrayBytes = 218;
inline constexpr std::uint32_t kMaxDataBlock = 16383;

struct MpiAddress {
  MemoryClass memoryClass = MemoryClass::Flags;
  ValueFormat format = ValueFormat::Plain;
  std::uint32_t dataBlock = 0;  // data blocks only
  std::uint32_t offset = 0;     // the byte; timers and counters: the element
  int bit = -1;
  std::uint32_t dataSize = 0;  // bytes of the value, the string (without an S7 string's header) or the array
  std::uint32_t rows = 0;      // 0: no array
  std::uint32_t columns = 0;
  int type = -1;  // the DATATYPE, arrays as type + 20
  int access = kAccessReadWrite;
  std::u16string normal;

  bool IsArray() const { return rows != 0; }
};

struct AddressHint {
  std::u16string text;
  int type;  // the DATATYPE
  bool readWrite;
};
// One hint for each token and data type it takes, in the order the check tries them.
std::vector<AddressHint> AddressHints();

// Checks `text` with the data type and access (in/out: Default and kAccessDriverChooses take
// the address's own; a type the address does not take is replaced by its own) and fills `out`;
// a check code of drivers/vallib_3/driver_hooks.h.
int CheckAddress(std::u16string_view text, int& type, int& access, MpiAddress& out);

}  // namespace nx::s7mpi
