// The tag addresses of the Memobus Plus driver: the bits of areas 0, 1 and D, the relays Y, Q,
// X, P and M, the registers of areas 3, 4, 7 and R (bits, strings, arrays) and the global data
// words G. The areas are a table (kAreas); the analysis checks an address against the device
// (its model, routing path and settings) and fills the parse record from which the scan tag is
// built; a valid address has a normal form.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "drivers/modbus/common/mbplus/address_checks.h"
#include "drivers/modbus/common/mbplus/address_text.h"
#include "drivers/modbus/drv_memobus_plus/settings.h"

namespace nx::memobus_plus {

namespace check = nx::mbplus::check;

// The area codes the scan tags carry: those of the network layer, then this driver's own.
namespace area {
using nx::mbplus::area::kCoils;
using nx::mbplus::area::kGlobalData;
using nx::mbplus::area::kHoldingRegisters;
using nx::mbplus::area::kInputRegisters;
using nx::mbplus::area::kInputs;
inline constexpr std::uint16_t k7Registers = 6;
inline constexpr std::uint16_t kDCoils = 7;
inline constexpr std::uint16_t kRRegisters = 8;
inline constexpr std::uint16_t kY = 9;
inline constexpr std::uint16_t kQ = 10;
inline constexpr std::uint16_t kX = 11;
inline constexpr std::uint16_t kP = 12;
inline constexpr std::uint16_t kM = 13;
}  // namespace area

using nx::mbplus::kAccessNotStated;
using nx::mbplus::kAccessReadOnly;
using nx::mbplus::kAccessReadWrite;

enum class AreaKind : std::uint8_t { Bits, Relays, Registers, GlobalData };

// One area: the character that starts its addresses, its code, the offsets it takes (zero-
// based), its default access and its functions (the register areas' second write function is
// that of the 32-bit types and arrays; a relay area's sub-area byte).
struct AreaRow {
  char16_t character;
  std::uint16_t code;
  AreaKind kind;
  std::int32_t lowest;
  std::int32_t highest;
  bool readWrite;
  std::uint8_t readFunction;
  std::uint8_t writeFunction;
  std::uint8_t multipleWriteFunction;
  std::uint8_t subArea;
};

std::span<const AreaRow> Areas();
// The row of an area code; null for a code of no area.
const AreaRow* AreaOfCode(std::uint16_t code);

// What the analysis knows of the device.
struct AddressContext {
  int modelIndex = 0;       // -1: a model the driver does not know
  std::u16string deviceId;  // the device's routing path as configured
  DeviceSettings settings;
};

// The parse record: the fields of every driver on the layer and the device's block sizes.
struct MemobusAddress : nx::mbplus::AddressRecord {
  std::int32_t coilBlock = 0;
  std::int32_t registerBlock = 0;
};

// The text's grammar alone (the text upper-cased, at most 63 characters read): 1 when well
// formed, 0 for a syntax error; the record's number, area and suffixes filled.
int MemobusParseAddressText(std::u16string_view text, MemobusAddress& record);

// The device's block sizes, addressing and word order, its model and whether its ID is a data
// slave path.
void MemobusLoadAddressSettings(const AddressContext& context, MemobusAddress& record);

// The whole analysis: a check code; on 0 the record is complete and `dataType` and `access`
// are resolved (an array address gets the array type).
int MemobusAnalyzeAddress(const AddressContext& context, std::u16string_view text, int& dataType, int& access,
                          MemobusAddress& record);

// The checks of each kind of area, on a parsed record.
int MemobusCheckBitAddress(MemobusAddress& record, int& dataType, int& access);
int MemobusCheckRelayAddress(MemobusAddress& record, int& dataType, int& access);
int MemobusCheckRegisterAddress(MemobusAddress& record, int& dataType, int& access);
int MemobusCheckGlobalDataAddress(MemobusAddress& record, int& dataType, int& access);

// The normal form of an address the analysis accepted with `dataType`.
std::u16string NormalForm(const MemobusAddress& record, int dataType);

}  // namespace nx::memobus_plus
