// The summary text the server shows for a device's driver settings: the port, then the Logix
// communications, options and database settings, or the request size with the MicroLogix
// option and the SLC slot totals.
#pragma once

#include "drivers/ab_pccc/cipnet/settings/device_settings.h"
#include "platform/mfc/cstring.h"

namespace nx::cipnet {

void AppendDeviceSummary(CString& text, int model, const LogixDeviceSettings& settings);

}  // namespace nx::cipnet
