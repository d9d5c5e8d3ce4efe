// Automatic tag generation: the device's variable file is imported on a thread of its own
// while the channel is idle, and the result (or the failure) goes to the server.
#include "drivers/modbus/drv_modbus_rtu/engine.h"
#include "drivers/modbus/drv_modbus_rtu/settings.h"

namespace nx::modbus_rtu {

void CModbusChannel::AutoGenerateTagDatabase(CDevice* device) {
  const ModbusDeviceSettings settings = SettingsOf(device);
  m_import = std::make_unique<nx::modbus_import::ConceptTagGeneration>(
      m_context, device,
      nx::modbus_import::ImportRequest{settings.importFile,
                                       (settings.flags & ModbusDeviceSettings::kDisplayDescriptions) != 0,
                                       nx::modbus_import::ImportMessages{}});
}

}  // namespace nx::modbus_rtu
