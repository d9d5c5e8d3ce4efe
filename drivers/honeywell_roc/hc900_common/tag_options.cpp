#include "drivers/honeywell_roc/hc900_common/tag_options.h"

namespace nx::hc900 {
namespace {

bool modbus::ModbusTcpFields::*FlagOf(TagOption option) {
  switch (option) {
    case TagOption::FirstWordLow:
      return &modbus::ModbusTcpFields::firstWordLow;
    case TagOption::OneBased:
      return &modbus::ModbusTcpFields::addressBaseOne;
    case TagOption::ImageNotRead:
      return &modbus::ModbusTcpFields::readBeforeBitWrite;
    case TagOption::ExceptionReported:
      return &modbus::ModbusTcpFields::exceptionReported;
    case TagOption::FloatBoolean:
      return &modbus::ModbusTcpFields::booleanAsFloat;
  }
  return &modbus::ModbusTcpFields::exceptionReported;
}

}  // namespace

bool Option(const modbus::ModbusTcpFields& fields, TagOption option) { return fields.*FlagOf(option); }

void SetOption(modbus::ModbusTcpFields& fields, TagOption option, bool on) { fields.*FlagOf(option) = on; }

modbus::ModbusTcpFields FieldsOf(const AnalysedAddress& address, bool firstWordLow) {
  modbus::ModbusTcpFields fields;
  fields.area = address.area;
  fields.readFunction = address.readFunction;
  fields.writeFunction = address.writeFunction;
  fields.unitId = 0;
  fields.address = address.wireAddress;
  // The channel applies a register's bit to the register's value.
  fields.bitMask = address.bit >= 0 ? static_cast<std::uint16_t>(1u << address.bit) : 0;
  SetOption(fields, TagOption::FirstWordLow, firstWordLow);
  SetOption(fields, TagOption::OneBased, address.oneBased);
  SetOption(fields, TagOption::ImageNotRead, true);
  SetOption(fields, TagOption::ExceptionReported, false);
  SetOption(fields, TagOption::FloatBoolean, address.floatBoolean);
  return fields;
}

}  // namespace nx::hc900
