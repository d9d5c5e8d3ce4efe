// The window's texts by ID from the current resource module (the placeholder when missing).
#pragma once

#include <string>

#include "platform/resources/string_table.h"
#include "platform/ui/resource_module.h"

namespace nx::opcdiagui {

inline std::u16string WindowText(UINT id) { return nx::resources::LoadStringOrPlaceholder(AfxGetResourceHandle(), id); }

}  // namespace nx::opcdiagui
