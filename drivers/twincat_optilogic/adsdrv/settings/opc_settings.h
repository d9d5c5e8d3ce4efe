// A device's OPC compatibility options as the runtime and the tag generation use them.
#pragma once

#include <string>

namespace nx::adsdrv {

class CAdsDeviceSettings;

struct OpcSettings {
  bool onlyOpcVariables = false;
  bool respectOpcProperties = false;
  std::u16string filter{};
};

OpcSettings OpcSettingsOf(CAdsDeviceSettings& settings);

}  // namespace nx::adsdrv
