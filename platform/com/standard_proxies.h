// The proxies of the interfaces this library declares, as (IID, maker) pairs.
#pragma once

#include <utility>
#include <vector>

#include "platform/com/disconnect.h"

namespace nx::com {

std::vector<std::pair<IID, ProxyMaker>> StandardInterfaceProxies();

}  // namespace nx::com
