// The address check of the 505 Ethernet driver. Blanks are ignored. A memory type of up to eight
// letters and its number (V100, LPV3), with:
//   ".b" a bit of the value, or ":b" / ",b" a bit read as a Boolean (V100:3), or "." alone for
//   a Float (V100.);
//   a suffix letter for the default data type: S Short, D DWord, R or P Float, B BCD (V100D);
//   ".nH" or ".nL" a string of n characters on V (V100.10H), or a range of words as a string,
//   "V100-V110", with "C" or "P" after it;
//   "[c]" or "[r][c]" an array (V100 [4][2]).
// The force lists (FFX, FFSTART, ...) take no number. The check takes the requested data type
// and access (in/out: a default is replaced by the address's own), the device's bit options and
// its request size, and gives the record and the normal form written back into the tag.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/ti505/common/addressing/bit_masks.h"
#include "drivers/ti505/common/addressing/ethernet_memory_types.h"

namespace nx::ti505 {

// The string forms of an address.
enum class EthernetString : std::uint8_t { None, HighFirst, LowFirst, Range, RangeC, RangeP };

struct EthernetAddressOptions {
  BitOptions words;          // V, K, WX, WY, STW
  bool loopAlarmLsb = true;  // the loop and alarm flag words
  std::uint32_t requestSize = 250;
  int model = 0;  // 1: "505-CP1434-TCP", whose points are byte-swapped in their word
};

struct _tag505ETHADDRESS {
  const EthernetMemoryType* type = nullptr;
  std::uint32_t number = 0;
  std::uint32_t lastNumber = 0;  // of a range
  int bit = -1;                  // as typed; a drum preset's step; -1 for none
  char separator = 0;            // '.', ':' or ',' before the bit; '.' alone for a Float
  char suffix = 0;               // the suffix letter that decides the default type
  EthernetString string = EthernetString::None;
  std::uint32_t length = 0;  // a string's characters (bytes)
  std::uint32_t rows = 0;    // 0: no index form
  std::uint32_t columns = 0;
  std::uint32_t mask = 0;  // of a bit or a point; 0 for a whole value
  int dataType = DATATYPE_DEFAULT;
  int access = -1;
  bool IsArray() const { return rows > 0; }
  std::uint32_t Elements() const { return IsArray() ? rows * columns : 1; }
};

// The grammar alone: the memory type, number and forms of the text, or a check code of
// drivers/vallib_3/driver_hooks.h (1 syntax).
int Parse505EthernetAddress(std::u16string_view text, _tag505ETHADDRESS& out);

// The rules over a parsed address: the data type, the bit, the ranges, arrays and access. `type`
// and `access` are in/out (-1 asks for the address's default).
int Validate505EthernetAddress(_tag505ETHADDRESS& address, int& type, int& access,
                               const EthernetAddressOptions& options);

// Both, in that order.
int Check505EthernetAddress(std::u16string_view text, int& type, int& access, const EthernetAddressOptions& options,
                            _tag505ETHADDRESS& out);

// "V00000100:03", "LPV00001", "V00000100.010H", "V00000100-V00000110C", "FFWX".
std::u16string EthernetNormalForm(const _tag505ETHADDRESS& address);

}  // namespace nx::ti505
