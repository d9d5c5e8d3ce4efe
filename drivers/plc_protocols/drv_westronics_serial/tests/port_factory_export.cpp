// The test module's one export beside the entry points: the driver test host installs its
// fake ports through it.
#include "drivers/vallib_3/channel_port.h"
#include "drivers/vallib_3/entry_points.h"

NX_DRIVER_EXPORT void WestronicsSerialSetPortFactory(CChannelPortFactory* factory) { SetChannelPortFactory(factory); }
