// Tag addresses of the Honeywell controllers read over Modbus TCP: an optional "H" (the numbers
// that follow are hexadecimal), the table's digit ("0" output coils, "1" input coils, "3"
// internal registers, "4" holding registers), the register or coil number, then a bit (".b")
// or array dimensions ("[c]", one row of c, or "[r][c]"). Spaces inside the numbers and the
// brackets are skipped; the text is read in upper case.
//
// The analysis applies the device's addressing base, block sizes and write choices, checks
// the data type and access the table allows and gives the address's normal form, the
// functions that read and write it and the registers it spans. Its codes are the framework's
// (driver_hooks.h): syntax error, data type, read only, out of range, array size.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "drivers/kit/modbus_tcp/modbus_tcp_fields.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::hc900 {

// The text as typed; -1 for a part that is absent. One pair of brackets is one row.
struct AddressText {
  bool hex = false;
  char16_t areaDigit = u'4';
  std::int64_t number = -1;
  std::int64_t bit = -1;
  std::int64_t rows = -1;
  std::int64_t columns = -1;

  bool IsArray() const { return rows >= 0; }
};

// Nothing when the text breaks the syntax.
std::optional<AddressText> ReadAddressText(std::u16string_view text);

// What the analysis needs of the device and the driver.
struct AddressRules {
  bool oneBased = true;       // addresses are typed from 1 and sent one lower
  bool maskWrites = false;    // bits of holding registers are written with function 22
  bool presetSingle = false;  // 16-bit holding registers are written with function 6
  DWORD outputBlock = 32;     // coils or registers a block of the table reads
  DWORD inputBlock = 32;
  DWORD internalBlock = 32;
  DWORD holdingBlock = 32;
  // The variants of the controllers' smaller Modbus maps.
  bool arrays = true;               // false: any array part is refused
  bool bcd = true;                  // false: BCD and LBCD are refused
  bool floatBooleans = true;        // false: a Boolean on a whole holding register is that register
  bool singleBitWrites = false;     // bits of holding registers are written back with function 6
  std::uint16_t lastCoil = 0xFFFF;  // the highest coil on the wire
  // Register numbers (both tables) that are typed as they go on the wire, without the base's
  // offset, and shown so; none while first > last.
  std::uint16_t literalFirst = 1;
  std::uint16_t literalLast = 0;
};

struct AnalysedAddress {
  int code = 0;  // an address check code of driver_hooks.h
  CString normalForm;
  modbus::TcpArea area = modbus::TcpArea::HoldingRegisters;
  std::uint16_t wireAddress = 0;
  // The bit's mask on the register image as the wire carries it (its two bytes swapped), or
  // on a coil's byte; 0xFFFF without a bit.
  std::uint16_t bitMask = 0xFFFF;
  std::int32_t bit = -1;
  std::uint8_t readFunction = 0;
  std::uint8_t writeFunction = 0;  // 0: read only
  DWORD blockSize = 0;             // of the table
  bool oneBased = true;
  bool literal = false;       // a register shown as it goes on the wire (AddressRules::literalFirst)
  bool floatBoolean = false;  // a Boolean held as an IEEE float in two holding registers
  bool isArray = false;
  WORD rows = 0;
  WORD columns = 0;
  std::uint32_t registerCount = 0;  // an array's registers
  int dataType = -1;                // the type asked for, or the table's default
  int access = -1;                  // the access asked for, or the table's default
};

// `dataType` is a scalar type (an array tag's element type) or -1 for the default; `access`
// the access asked for or -1 for the table's default.
AnalysedAddress AnalyseAddress(std::u16string_view text, const AddressRules& rules, int dataType, int access);

}  // namespace nx::hc900
