// The clipboard format of the plug-in's local drag and copy data (the configuration views'
// log groups and browser nodes), registered by name when the plug-in is loaded.
#pragma once

#include "platform/win/types.h"

namespace nx::tablogger {

extern const UINT g_cfTabloggerLocalData;  // "NexhostTabloggerLocalData"

}  // namespace nx::tablogger
