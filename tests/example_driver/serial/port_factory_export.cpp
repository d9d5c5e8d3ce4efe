// The serial example module's one export beside the entry points: the driver test host puts
// its fake ports in place through it.
#include "drivers/vallib_3/channel_port.h"
#include "drivers/vallib_3/entry_points.h"

NX_DRIVER_EXPORT void ExampleSetPortFactory(CChannelPortFactory* factory) { SetChannelPortFactory(factory); }
