/*
 * Gathers a device's OPC options into a plain struct with its own copy of the filter text,
 * independent of later setting changes.
 */
#include "drivers/twincat_optilogic/adsdrv/settings/opc_settings.h"

#include "drivers/twincat_optilogic/adsdrv/settings/device_settings.h"
#include "platform/mfc/cstring_view.h"

namespace nx::adsdrv {

OpcSettings OpcSettingsOf(CAdsDeviceSettings& settings) {
  return {settings.GetOnlyOpcVariables(), settings.GetRespectOpcProperties(),
          std::u16string(ViewOf(settings.GetFilterString()))};
}

}  // namespace nx::adsdrv
