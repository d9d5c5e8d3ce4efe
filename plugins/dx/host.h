// The host's table of operations, kept for the process from DXInitialize until DXUninitialize.
#pragma once

#include "common/contract/plugin_host_callbacks.h"

namespace nx::dx {

IDXHostCallback* Host();
void SetHost(IDXHostCallback* host);

}  // namespace nx::dx
