// The client tag addresses of a slave device: an area digit (0 output coils, 1 input coils,
// 3 input registers, 4 holding registers) and a decimal address, or with "H" before or after
// the digit a hexadecimal one; optionally a bit (.b), a string (.lH / .lL) or an array ([c],
// [r][c]). Blanks are ignored. The checks give the framework's address check codes; a valid
// address has a normal form. Tags never cause traffic: they read and write the device's image.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/modbus/drv_modbus_listen/image.h"
#include "platform/win/types.h"

namespace nx::modbus_listen {

// What a device's settings and model decide about its addresses.
struct AddressRules {
  bool zeroBased = true;
  DWORD allowedAddresses = 9999;  // N, addresses per area
  bool danielsEnron = false;
};

// A parsed address, kept with the tag (trivially copyable: it lives in the scan tag record).
struct SlaveTagAddress {
  Area area = Area::OutputCoils;
  bool hex = false;
  bool wide = false;            // a value of a "Daniels/Enron" 32-bit range
  char stringOrder = 0;         // 'H' or 'L' for a string, else 0
  std::int32_t bit = -1;        // bit number as entered (-1: none)
  std::uint32_t address = 0;    // in the image (the displayed address less 1 when zero-based)
  std::uint32_t displayed = 0;  // as entered
  std::uint32_t stringLength = 0;
  std::uint32_t rows = 0;  // arrays: rows (0 for one dimension) and columns
  std::uint32_t columns = 0;
  DATATYPE dataType = DATATYPE_DEFAULT;

  bool IsArray() const { return columns != 0; }
  // Values the address holds: 1 unless it is an array.
  std::uint32_t Elements() const { return IsArray() ? columns * (rows == 0 ? 1 : rows) : 1; }
};

struct AddressCheck {
  int code = 0;  // kAddressValid or the framework's failure code
  SlaveTagAddress address;
};

// Checks `text` for a tag of `dataType` (DATATYPE_DEFAULT: the address's default).
AddressCheck CheckAddress(std::u16string_view text, int dataType, const AddressRules& rules);
// The normal form of a checked address.
std::u16string NormalForm(const SlaveTagAddress& address);

// Registers (or coils) one value of the type takes at the address.
std::uint32_t RegistersPerValue(const SlaveTagAddress& address);

// The addresses of the tag's area that its value covers: first and count.
struct CoveredAddresses {
  DWORD first = 0;
  DWORD count = 0;
};
CoveredAddresses Covered(const SlaveTagAddress& address);

// The register (or 32-bit value) that holds a bit tag's bit, and the bit's mask in it: bits 16
// to 31 of a 16-bit register are the bits of the register after it.
struct BitPlace {
  DWORD address;
  std::uint32_t mask;
};
BitPlace PlaceOf(const SlaveTagAddress& address);

}  // namespace nx::modbus_listen
