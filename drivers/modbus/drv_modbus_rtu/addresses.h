// Tag addresses of the Modbus serial driver: the text of every model checked against the
// device's settings, the data type and access chosen, the normal form shown, and the address
// descriptor from which the scan tag's fields are filled (scan_fields.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/modbus/common/address_text.h"
#include "drivers/modbus/drv_modbus_rtu/models.h"
#include "drivers/modbus/drv_modbus_rtu/settings.h"
#include "platform/mfc/cstring.h"

namespace nx::modbus_rtu {

// Area codes of the scan tag.
namespace area {
inline constexpr std::uint8_t kOutputCoils = 0;
inline constexpr std::uint8_t kInputCoils = 1;
inline constexpr std::uint8_t kInputRegisters = 3;
inline constexpr std::uint8_t kHoldingRegisters = 4;
inline constexpr std::uint8_t kElliott32 = 5;
inline constexpr std::uint8_t kOmni16 = 6;
inline constexpr std::uint8_t kOmniString8 = 7;
inline constexpr std::uint8_t kOmni32Low = 8;
inline constexpr std::uint8_t kOmni32Float = 9;
inline constexpr std::uint8_t kOmniString16 = 11;
inline constexpr std::uint8_t kOmni32High = 12;
inline constexpr std::uint8_t kOmni32HighFloat = 13;
inline constexpr std::uint8_t kDanielDouble = 14;
inline constexpr std::uint8_t kDanielFloatFirst = 15;
inline constexpr std::uint8_t kDanielFloatLast = 18;
inline constexpr std::uint8_t kOmniCustomPacket = 19;
inline constexpr std::uint8_t kOmniTextReport = 20;
inline constexpr std::uint8_t kOmniTextArchive = 21;
inline constexpr std::uint8_t kOmniRawArchive = 22;
inline constexpr std::uint8_t kOmniReportTrigger = 23;
inline constexpr std::uint8_t kOmniArchiveTrigger = 24;
inline constexpr std::uint8_t kOmniReportPath = 25;
inline constexpr std::uint8_t kOmniArchivePath = 26;
inline constexpr std::uint8_t kFluidMeterFloat = 27;

bool IsCoil(std::uint8_t code);
// Areas whose addresses hold one 32-bit value each.
bool Is32BitValueArea(std::uint8_t code);
bool IsOmniText(std::uint8_t code);    // 20, 21
bool IsOmniLocal(std::uint8_t code);   // 23 to 26
bool IsOmniPacket(std::uint8_t code);  // 19, 22
// Bytes one protocol address of the area holds: 16 or 8 for the Omni strings and Daniel
// doubles, 4 for the 32-bit value areas, else 2.
int BytesPerAddress(std::uint8_t code);
}  // namespace area

// Check codes of an address (as drv_IsAddressValid returns them).
namespace check {
inline constexpr int kValid = 0;
inline constexpr int kSyntax = 1;
inline constexpr int kBadDataType = 2;
inline constexpr int kReadOnly = 3;
inline constexpr int kModelNotServed = 4;
inline constexpr int kOutOfRange = 5;
inline constexpr int kNotForModel = 6;
inline constexpr int kBadArraySize = 7;
inline constexpr int kNoArrays = 8;
}  // namespace check

enum class StringType : std::uint8_t { None = 0, HighFirst = 1, LowFirst = 2 };

// Function codes of the Omni text transfers.
inline constexpr std::uint8_t kOmniTextRead = 65;
inline constexpr std::uint8_t kOmniTextWrite = 66;

// What a valid address stands for.
struct ModbusAddress {
  Model model = Model::Modbus;
  std::uint8_t area = 0;
  std::uint32_t start = 0;  // protocol address (Omni named transfers: the report number)
  std::uint16_t rows = 0;   // arrays: rows and columns; 0 = no array
  std::uint16_t columns = 0;
  std::uint32_t elements = 0;
  std::int32_t bit = -1;           // register bit 0-15, -1 none
  std::uint32_t stringLength = 0;  // "H"/"L" strings: bytes
  StringType stringType = StringType::None;
  std::int32_t groupBits = -1;  // "#n" coil groups
  std::uint16_t bitShift = 0;   // coil groups: the first coil's bit in its 16-bit word
  std::uint16_t mask = 0;       // the value's bit mask (coils, register bits, coil groups)
  std::uint8_t readFunction = 0;
  std::uint8_t writeFunction = 0;
  std::uint16_t maxBlock = 0;  // block length for the address: the device's, capped by area
  bool hex = false;
  bool writeOnly = false;  // "W" prefix
  bool triggered = false;  // Omni " T" suffix
  bool zeroBased = false;  // the device uses zero-based addressing for it
  bool zeroBasedBits = false;
  std::uint32_t omniPacket = 0;          // CP/RA n
  std::uint32_t omniOffset = 0;          // CP/RA o
  DATATYPE dataType = DATATYPE_DEFAULT;  // chosen; the array form for arrays
  int access = 0;                        // chosen: 0 read only, 1 read/write
};

struct AddressCheck {
  int code = check::kSyntax;
  ModbusAddress address;
};

// Checks an address text for a device of `model` (nothing: a model this driver does not
// know) with its settings. `dataType` -1 and `access` -1 let the driver choose.
AddressCheck CheckAddress(std::optional<Model> model, const ModbusDeviceSettings& settings, std::u16string_view text,
                          int dataType, int access);

// Registers a value of the scalar type takes: 1, 2 or 4; 0 for types that are not register
// values.
std::uint32_t RegisterCount(DATATYPE type);

// The normal form of a valid address.
CString NormalForm(const ModbusAddress& address);

// The Omni and Daniel S500 block groups of a start address: 255 when it has none.
std::uint8_t OmniBlockGroup(std::uint32_t address);
std::uint8_t DanielBlockGroup(std::uint32_t address);

}  // namespace nx::modbus_rtu
