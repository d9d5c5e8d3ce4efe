#include "drivers/twincat_optilogic/adsdrv/device_settings.h"

#include "common/contract/device.h"

namespace nx::adsdrv {

CAdsDeviceSettings::CAdsDeviceSettings(CTableObj* device, const CAdsDeviceSettings* source)
    : CCustomProp(device, kVersion) {
  if (source == nullptr) return;
  m_port = source->m_port;
  m_defaultDataType = source->m_defaultDataType;
  m_importFileName = source->m_importFileName;
}

DATATYPE DefaultDataTypeOf(CDevice* device) {
  const auto* settings = device != nullptr ? dynamic_cast<CAdsDeviceSettings*>(device->GetCustomProp()) : nullptr;
  return settings != nullptr ? settings->DefaultDataType() : DATATYPE_WORD;
}

}  // namespace nx::adsdrv
