// The tag addresses of the Toshiba drivers: a register name (one or two letters, "C." and "T."
// for contacts) and a decimal number. Bit registers (X, Y, R, S, I, L, O, Z) end with the bit as
// one hexadecimal digit, a space allowed before it ("X127 F"); a D register takes a string
// suffix ".<length>H" or ".<length>L" (2 to 64 bytes, even), and on the Ethernet driver a bit
// suffix ".B<bit>" (the S series); the Ethernet driver passes over "[" and "]" among the digits
// ("D[100].B[5]"). Letters are read in upper case.
//
// The check gives the framework's codes (syntax 1, data type 2, read-only 3, range 5, not on the
// model 6), resolves a Default data type and an access of -1, and gives the normal form. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/omron_toyopuc_toshiba/common/toshiba/registers.h"

namespace nx::toshiba {

enum class StringOrder : std::uint8_t { None, H, L };

inline constexpr std::size_t kMaxStringBytes = 64;

struct ToshibaAddress {
  std::u16string text;  // the normal form
  Name typed = Name::C;
  Name name = Name::C;    // I, IW, O and OW remapped
  std::uint8_t type = 0;  // the driver's register type of `name`
  std::uint16_t number = 0;
  std::uint8_t bit = 0;
  std::uint8_t stringBytes = 0;
  StringOrder order = StringOrder::None;
  std::uint16_t mask = 0xFFFF;
  bool statusElement = false;  // a counter's or timer's element with its contact (6 bytes)
  DATATYPE dataType = DATATYPE_DEFAULT;
  bool readOnly = false;
};

// The check of `text` on model `model` of the driver, the data type and access in and out.
int CheckToshibaAddress(ToshibaDriver driver, std::size_t model, std::u16string_view text, int& dataType, int& access,
                        ToshibaAddress& parsed);

}  // namespace nx::toshiba
