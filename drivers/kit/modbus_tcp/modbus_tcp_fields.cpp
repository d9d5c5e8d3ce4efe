#include "drivers/kit/modbus_tcp/modbus_tcp_fields.h"

#include "drivers/vallib_3/tag_fields.h"

namespace nx::modbus {

static_assert(ScanTagFields<ModbusTcpFields>);

ModbusTcpFields& TcpFieldsOf(CScanTag& record) { return ::TagFields<ModbusTcpFields>(record); }
const ModbusTcpFields& TcpFieldsOf(const CScanTag& record) { return ::TagFields<ModbusTcpFields>(record); }

}  // namespace nx::modbus
