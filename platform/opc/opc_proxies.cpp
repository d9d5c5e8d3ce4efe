#include "platform/opc/opc_proxies.h"

namespace nx::opc {
namespace {

bool RegisterAll() {
  for (const ProxyList& list : {DataAccessProxies(), CommonProxies(), DataExchangeProxies()}) {
    for (const auto& [iid, make] : list) com::RegisterInterfaceProxy(iid, make);
  }
  return true;
}

// Runs when the library is loaded, before any object can be activated through it.
const bool registered = RegisterAll();

}  // namespace
}  // namespace nx::opc
