// The tag addresses of the Modbus Plus driver: coils, inputs, registers (bits, strings, arrays),
// packed coils, global data words and the TIO Module's registers. The analysis checks an
// address against the device (its model, routing path and settings), the adapter kind and the
// driver's options, and fills the parse record from which the scan tag is built; a valid
// address has a normal form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/modbus/common/mbplus/address_checks.h"
#include "drivers/modbus/common/mbplus/address_text.h"
#include "drivers/modbus/drv_modbus_plus/settings.h"

namespace nx::modbus_plus {

namespace check = nx::mbplus::check;

// The areas, numbered as on the network layer.
namespace area {
inline constexpr std::uint16_t kOutputCoils = nx::mbplus::area::kCoils;
inline constexpr std::uint16_t kInputCoils = nx::mbplus::area::kInputs;
using nx::mbplus::area::kGlobalData;
using nx::mbplus::area::kHoldingRegisters;
using nx::mbplus::area::kInputRegisters;
}  // namespace area

using nx::mbplus::kAccessNotStated;
using nx::mbplus::kAccessReadOnly;
using nx::mbplus::kAccessReadWrite;

// What the analysis knows of the device and the driver.
struct AddressContext {
  int modelIndex = 0;       // -1: a model the driver does not know
  std::u16string deviceId;  // the device's routing path as configured
  DeviceSettings settings;
  bool hilscher = false;    // the Hilscher card library is bound
  bool moore = false;       // the "Moore" option
  bool autoOutput = false;  // the "WW_MB_Auto_Output" option
};

// The parse record: the fields of every driver on the layer, the block sizes, and the packed
// coils, TIO registers and bit options of this driver.
struct MbpAddress : nx::mbplus::AddressRecord {
  std::int32_t outputCoilBlock = 0;
  std::int32_t inputCoilBlock = 0;
  std::int32_t inputRegisterBlock = 0;
  std::int32_t holdingRegisterBlock = 0;
  std::uint16_t tioByteOffset = 0;
  std::int32_t tioReadBack = 0;
  std::int32_t packedCount = -1;
  std::uint16_t packedStartBit = 0;
  std::uint8_t zeroBasedBitAddressing = 0;
  std::uint8_t modiconBitOrdering = 0;
  std::uint8_t maskWrites = 0;
  std::int32_t writeOnly = 0;
};

// The text's grammar alone (the text upper-cased, at most 63 characters read): 1 when well
// formed, 0 for a syntax error; the record's number, area and suffixes filled.
int MbpParseAddressText(std::u16string_view text, int modelIndex, MbpAddress& record);

// The whole analysis: a check code; on 0 the record is complete and `dataType` and `access`
// are resolved (an array address gets the array type).
int MbpAnalyzeAddress(const AddressContext& context, std::u16string_view text, int& dataType, int& access,
                      MbpAddress& record);

// The normal form of an address the analysis accepted with `dataType`.
std::u16string NormalForm(const MbpAddress& record, int dataType);

}  // namespace nx::modbus_plus
