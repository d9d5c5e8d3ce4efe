#include "drivers/modbus/drv_modbus_tcp/register_map.h"

#include <span>

#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::modbus_tcp {
namespace {

constexpr std::uint8_t kReadDoubles = 67;
constexpr std::uint8_t kWriteDoubles = 68;

struct Range {
  std::uint32_t first;
  std::uint32_t last;
  DATATYPE defaultType;
  DATATYPE otherType;  // DATATYPE_DEFAULT: none
  bool readOnly;
  std::uint8_t valueBytes;
  std::uint8_t valueClass;
};

constexpr Range kInstromet[] = {
    {0, 199, DATATYPE_WORD, DATATYPE_SHORT, true, 2, 0},
    {200, 399, DATATYPE_DWORD, DATATYPE_LONG, true, 4, 1},
    {400, 599, DATATYPE_FLOAT, DATATYPE_DEFAULT, true, 4, 2},
};

constexpr Range kRoxar[] = {
    {3000, 3999, DATATYPE_WORD, DATATYPE_SHORT, false, 2, 0},
    {7000, 7999, DATATYPE_FLOAT, DATATYPE_DEFAULT, false, 4, 2},
    {9000, 9999, DATATYPE_FLOAT, DATATYPE_DEFAULT, true, 4, 2},
};

// Fluenta FGM: Float (default) or Double everywhere; the thousands listed read only.
constexpr Range kFluenta[] = {
    {0, 9999, DATATYPE_FLOAT, DATATYPE_DOUBLE, false, 4, 0},
    {10000, 10999, DATATYPE_FLOAT, DATATYPE_DOUBLE, true, 4, 0},
    {11000, 12999, DATATYPE_FLOAT, DATATYPE_DOUBLE, false, 4, 0},
    {13000, 13999, DATATYPE_FLOAT, DATATYPE_DOUBLE, true, 4, 0},
    {20000, 20999, DATATYPE_FLOAT, DATATYPE_DOUBLE, true, 4, 0},
    {21000, 22999, DATATYPE_FLOAT, DATATYPE_DOUBLE, false, 4, 0},
    {23000, 23999, DATATYPE_FLOAT, DATATYPE_DOUBLE, true, 4, 0},
    {30000, 30999, DATATYPE_FLOAT, DATATYPE_DOUBLE, true, 4, 0},
    {31000, 32999, DATATYPE_FLOAT, DATATYPE_DOUBLE, false, 4, 0},
    {33000, 33999, DATATYPE_FLOAT, DATATYPE_DOUBLE, true, 4, 0},
};

std::span<const Range> RangesOf(Model model) {
  switch (model) {
    case Model::Instromet:
      return kInstromet;
    case Model::RoxarRfm:
      return kRoxar;
    case Model::FluentaFgm:
      return kFluenta;
    default:
      return {};
  }
}

std::uint8_t SingleWrite(bool function06) {
  return function06 ? modbus::fc::kWriteSingleRegister : modbus::fc::kWriteMultipleRegisters;
}

}  // namespace

MapValue CheckMapAddress(Model model, std::uint32_t address, bool isArray, bool function06, int& dataType) {
  MapValue value;
  if (isArray) {
    value.code = model == Model::Instromet ? kAddressOutOfRange : kAddressNoArrays;
    return value;
  }
  const Range* found = nullptr;
  for (const Range& range : RangesOf(model)) {
    if (address >= range.first && address <= range.last) found = &range;
  }
  if (found == nullptr) {
    value.code = kAddressOutOfRange;
    return value;
  }
  if (dataType == DATATYPE_DEFAULT) dataType = found->defaultType;
  if (dataType != found->defaultType && (found->otherType == DATATYPE_DEFAULT || dataType != found->otherType)) {
    value.code = kAddressBadDataType;
    return value;
  }
  value.code = kAddressValid;
  value.valueBytes = found->valueBytes;
  value.valueClass = found->valueClass;
  value.writable = !found->readOnly;
  value.readFunction = modbus::fc::kReadHoldingRegisters;
  if (model == Model::FluentaFgm && dataType == DATATYPE_DOUBLE) {
    value.valueBytes = 8;
    value.valueClass = 1;
    value.readFunction = kReadDoubles;
    value.writeFunction = function06 ? kWriteDoubles : modbus::fc::kWriteMultipleRegisters;
  } else if (model == Model::FluentaFgm || value.valueBytes == 2) {
    value.writeFunction = SingleWrite(function06);
  } else {
    value.writeFunction = modbus::fc::kWriteMultipleRegisters;
  }
  return value;
}

}  // namespace nx::modbus_tcp
