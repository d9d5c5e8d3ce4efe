// What a device ID of each model takes, with an example, for the line under the server's ID
// field: the route to a processor behind the Ethernet module, a gateway's channel and node, or
// the address alone.
#pragma once

#include "platform/mfc/cstring.h"

namespace nx::cipnet::pages {

// `eniLogixPort`: the registry value that lets ENI Logix models take the full Logix form.
// Empty for an index that is no model of the driver.
CString DeviceIdHint(int model, bool eniLogixPort);

}  // namespace nx::cipnet::pages
