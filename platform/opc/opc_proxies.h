// The proxies that carry the OPC interfaces across the COM boundary (platform/com/disconnect.h),
// as (IID, maker) pairs. They are registered when this library is loaded.
#pragma once

#include <utility>
#include <vector>

#include "platform/com/disconnect.h"

namespace nx::opc {

using ProxyList = std::vector<std::pair<IID, com::ProxyMaker>>;

ProxyList DataAccessProxies();
ProxyList CommonProxies();
ProxyList DataExchangeProxies();

}  // namespace nx::opc
