#include "drivers/modbus/drv_modbus_tcp/port_tag.h"

#include <array>

#include "common/contract/device.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/modbus/drv_modbus_tcp/device_context.h"
#include "drivers/modbus/drv_modbus_tcp/device_prop.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus_tcp {
namespace {

constexpr modbus::WordOrder kBigEndian{.highByteFirst = true, .lowWordFirst = false, .lowDwordFirst = false};

DATATYPE TypeOf(const CScanTag& record) { return static_cast<DATATYPE>(record.dataType); }

}  // namespace

void ServePortTag(CScanTag& record) {
  std::array<BYTE, 4> wire{};
  const std::size_t bytes = kit::RegisterValueBytes(TypeOf(record));
  if (record.flags.writeRequest) {
    auto* prop = static_cast<CModbusEthernetDeviceProp*>(record.device->GetCustomProp());
    const bool encoded = kit::EncodeRegisterValue(TypeOf(record), record.writeValue, kBigEndian, {wire.data(), bytes});
    if (prop == nullptr || !encoded) {
      FwCompleteWrite(&record, false, true, kOwnWriteHandles, true);
      return;
    }
    DWORD port = 0;
    for (std::size_t i = 0; i < bytes; ++i) port = port << 8 | wire[i];
    prop->SetPort(port);
    FwCompleteWrite(&record, true, false, kOwnWriteHandles, true);
    return;
  }
  const DWORD port = DeviceSettingsOf(record.device).port;
  for (std::size_t i = 0; i < bytes; ++i) wire[i] = static_cast<BYTE>(port >> (8 * (bytes - 1 - i)));
  if (kit::DecodeRegisterValue(TypeOf(record), {wire.data(), bytes}, kBigEndian, record.value)) {
    FwTagUpdate(&record, false, nullptr, nullptr);
  } else {
    FwTagInvalidate(&record, nullptr, nullptr);
  }
}

}  // namespace nx::modbus_tcp
