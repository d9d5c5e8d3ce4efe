// A device's tag generation, on its channel's device thread: from the symbol file (import
// method Offline) or from the symbols the controller uploads (Online).
#pragma once

#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/twincat_optilogic/adsdrv/transport/ads_calls.h"
#include "platform/mfc/cstring.h"

class CDevice;

namespace nx::adsdrv {

class CAdsDeviceSettings;

// False with the error text when the file cannot be read or the upload fails.
bool BuildTagDatabase(CAdsDeviceSettings& settings, CDevice& device, AdsTarget& target, nx::kit::TagBuilder& builder,
                      CString& error);

}  // namespace nx::adsdrv
