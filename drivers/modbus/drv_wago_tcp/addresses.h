// Tag addresses of the WAGO driver: an optional "H" (the numbers that follow are hexadecimal),
// an area digit ("0" output coils, "1" input coils, "3" input registers, "4" holding
// registers), the address, then at most one suffix: a bit (".b"), a byte ("H" high, "L" low)
// or array dimensions ("[n]" or "[r][c]"). Spaces are skipped. The check applies the device's
// settings (numbering, block sizes, word order, mask writes) and its slot list (binary spacers,
// scaled temperature modules), fills the tag's Modbus fields and gives the normal form.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_fields.h"
#include "drivers/modbus/drv_wago_tcp/settings.h"
#include "platform/mfc/cstring.h"

class CScanTag;

namespace nx::wago {

enum class Suffix : std::uint8_t { None, Bit, HighByte, LowByte, Array };

struct WagoAddressText {
  bool hex = false;
  char16_t area = u'4';
  std::uint32_t number = 0;  // as typed; numbers above 65536 stay at 65537
  Suffix suffix = Suffix::None;
  std::uint32_t bit = 0;
  bool oneBracket = false;  // "[n]": one row of n
  std::uint32_t rows = 0;
  std::uint32_t columns = 0;
};

// Nothing when the text does not follow the syntax.
std::optional<WagoAddressText> ParseWagoAddress(std::u16string_view text);

// What the check needs of the device.
struct WagoDevice {
  WagoSettings settings;
  bool presetSingle = false;  // single registers are written with function 6
  std::uint8_t unit = 0;      // the last part of the device's address
};

struct WagoAddressCheck {
  int code = 0;  // an address check code of driver_hooks.h
  CString normalForm;
  modbus::ModbusTcpFields fields;
  int dataType = DATATYPE_DEFAULT;  // the tag's type (an array's element type)
  int access = 0;
  bool isArray = false;
  WORD rows = 0;
  WORD columns = 0;
  int valueBytes = 0;  // registers: the bytes a value takes (an array: all of them)
};

// `dataType` is the tag's type (an array tag's element type) or -1 for the default; `access`
// the access asked for or -1 for the driver's choice.
WagoAddressCheck CheckWagoAddress(std::u16string_view text, const WagoDevice& device, int dataType, int access);

// The framework's placement of a checked tag: its fields, size, block key and offset.
void PlaceWagoTag(const WagoAddressCheck& check, const WagoSettings& settings, int deviceNumber, CScanTag& record);

}  // namespace nx::wago
