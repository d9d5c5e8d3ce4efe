// The address check of both Westronics drivers: an address read by the driver's grammar
// (drivers/protocols/westronics/address_grammar.h), checked against the device's model, float
// format and block sizes, with the data type and access it settles, the functions that read and
// write it, where its value lies and its normal text. Its codes are the framework's
// (driver_hooks.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/protocols/westronics/address_grammar.h"
#include "drivers/protocols/westronics/register_maps.h"
#include "platform/win/types.h"

namespace nx::westronics {

enum class Grammar : std::uint8_t { Serial, Ethernet };

struct DeviceRules {
  Model model = Model::Series1200;
  bool oneBy32 = true;        // one 32-bit register per float (the SV180 (2.0) map)
  bool presetSingle = false;  // Ethernet: 16-bit writes with function 6 rather than 16
  DWORD outputBlock = 32;
  DWORD inputBlock = 32;
  DWORD internalBlock = 32;
  DWORD holdingBlock = 32;
};

struct CheckedAddress {
  int code = 0;  // an address check code of driver_hooks.h
  AddressParts parts;
  std::uint16_t wire = 0;  // the register or coil number on the wire (0-based)
  int dataType = -1;       // the settled type (an array type for arrays)
  int access = -1;
  std::uint8_t readFunction = 0;
  std::uint8_t writeFunction = 0;  // 0: read only
  DWORD blockSize = 1;             // of the area
  unsigned width = 16;             // of the register: 1, 16 or 32
  std::uint32_t elements = 0;      // an array's registers (doubled for 32-bit types)
  std::uint16_t bitMask = 0;       // a coil's bit in its byte, or a register bit in the register's value
  bool oneBy32Float = false;       // a Float in a 32-bit range of a device with one register per float
  bool sm100Float = false;         // a point value of an SM100, scaled by its decimal placement
  std::u16string normal;

  bool IsCoil() const { return parts.area == 0 || parts.area == 1; }
  bool IsRegisterBit() const { return !IsCoil() && parts.bit >= 0 && parts.order == StringOrder::None; }
};

// `text` as the validation hook gets it: the Ethernet driver upper-cases it first (the parse of
// a stored address takes it as it is, which is the normal form).
CheckedAddress CheckAddress(std::u16string_view text, Grammar grammar, const DeviceRules& rules, int dataType,
                            int access);

}  // namespace nx::westronics
