// Tag addresses of the Modbus ASCII driver: the shared Modbus address text (decimal only),
// checked for the device's model and settings, the data type and access chosen, the function
// codes that read and write it, and the normal form shown.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/modbus/drv_modbus_ascii/models.h"
#include "drivers/modbus/drv_modbus_ascii/settings.h"
#include "platform/mfc/cstring.h"

namespace nx::modbus_ascii {

namespace area {
inline constexpr std::uint8_t kOutputCoils = 0;
inline constexpr std::uint8_t kInputCoils = 1;
inline constexpr std::uint8_t kInputRegisters = 3;
inline constexpr std::uint8_t kHoldingRegisters = 4;
inline bool IsCoil(std::uint8_t code) { return code == kOutputCoils || code == kInputCoils; }
}  // namespace area

// What a valid address stands for.
struct AsciiAddress {
  std::uint8_t area = 0;
  std::uint32_t shown = 0;  // as entered
  std::uint32_t start = 0;  // on the wire
  bool wide = false;        // a register that holds one 32-bit value
  bool writeOnly = false;   // "W": never read from the device
  std::int32_t bit = -1;    // register bit 0-15 as stored; -1 none
  std::uint32_t shownBit = 0;
  std::uint16_t mask = 0;  // the register bit's mask in the register's value
  std::uint32_t stringLength = 0;
  char16_t stringOrder = 0;  // u'H' or u'L' for strings
  std::uint32_t rows = 0;    // arrays: rows (1 for one dimension) and columns; 0 none
  std::uint32_t columns = 0;
  std::uint32_t groupBits = 0;  // coil groups: 1 to 16 coils
  std::uint8_t readFunction = 0;
  std::uint8_t writeFunction = 0;
  DATATYPE dataType = DATATYPE_DEFAULT;  // the scalar type (of each element for arrays)
  int access = 0;                        // 0 read only, 1 read/write

  bool IsArray() const { return columns != 0; }
  std::uint32_t Elements() const { return IsArray() ? rows * columns : 1; }
};

struct AddressCheck {
  int code = 1;  // the framework's address check code (0 valid)
  AsciiAddress address;
};

// Checks an address text for a device of the model with its settings; `dataType` and `access`
// -1 let the driver choose.
AddressCheck CheckAddress(Model model, const AsciiDeviceSettings& settings, std::u16string_view text, int dataType,
                          int access);
CString NormalForm(const AsciiAddress& address);

// Registers (addresses) one value of the address takes: 1 for coils and 32-bit registers, else
// 1, 2 or 4 by its type.
std::uint32_t AddressesPerValue(const AsciiAddress& address);

}  // namespace nx::modbus_ascii
