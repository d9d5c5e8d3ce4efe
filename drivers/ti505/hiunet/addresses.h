// The address check of the TIWAY host adapter driver. A memory type of up to seven letters and
// its number from 1 (a blank may stand between them), with:
//   ".b" a bit, 1 to 16 (1 to 32 on 32-bit types), or a drum preset's step (DCP3.16);
//   "[c]" or "[r][c]" an array (V100 [4][2]);
//   "#nnn" before it: a macro tag, read from the data of the channel's read macro nnn
//   (#005V100);
// or "_" and a system tag of the adapter, with an index where the tag has several
// (_SoftReset, _Enable#12). Bits number from 1; the device's bit order says whether bit 1 is
// the most or the least significant bit of the word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/ti505/common/addressing/tiway_memory_types.h"
#include "drivers/ti505/hiunet/macros.h"

namespace nx::ti505 {

inline constexpr int kTiwayBit1IsMsb = 0;
inline constexpr int kTiwayBit1IsLsb = 1;

struct TiwayAddressOptions {
  int bitOrder = kTiwayBit1IsLsb;
  const TiwayMacroList* macros = nullptr;  // the channel's; none defines no macro
};

struct _tagTIWAYADDRESS {
  const TiwayMemoryType* type = nullptr;
  const TiwaySystemTag* systemTag = nullptr;
  std::uint32_t number = 0;  // a system tag's index
  int bit = -1;              // as typed, from 1; a drum preset's step; -1 for none
  int macro = -1;            // a macro tag's macro number
  bool oneDimension = false;
  std::uint32_t rows = 0;  // 0: no index form
  std::uint32_t columns = 0;
  std::uint32_t mask = 0;        // of a bit or a point; 0 for a whole value
  std::uint32_t offset = 0;      // elements from the start of the read block or the macro
  std::uint32_t macroBytes = 0;  // the data a macro tag's macro holds
  int dataType = DATATYPE_DEFAULT;
  int access = -1;
  bool IsArray() const { return rows > 0; }
  std::uint32_t Elements() const { return IsArray() ? rows * columns : 1; }
};

// The grammar alone: the memory type or system tag, the macro, number, bit and index, or a
// check code of drivers/vallib_3/driver_hooks.h (1 syntax, 5 a number past its limit).
int ParseTiwayAddress(std::u16string_view text, _tagTIWAYADDRESS& out);

// The grammar and the rules: the data type, bit, array and ranges, the macro's range and the
// access. `type` and `access` are in/out (-1 asks for the address's default).
int CheckTiwayAddress(std::u16string_view text, int& type, int& access, const TiwayAddressOptions& options,
                      _tagTIWAYADDRESS& out);

// "V00100", "V00100.03", "V00001 [4][2]", "#005V00100", "_SoftReset", "_Enable#00012".
std::u16string TiwayNormalForm(const _tagTIWAYADDRESS& address);

}  // namespace nx::ti505
