#include "server/runtime/plugin_hosts/plugin_client_counts.h"

#include "server/runtime/plugin_hosts/plugin_server.h"

namespace nx::plugins {

void DecrementToZero(std::atomic<int>& count) {
  int current = count.load();
  while (current > 0 && !count.compare_exchange_weak(current, current - 1)) {
  }
}

bool NoClientLeft(PlugInServer& server, const PlugInClientCounts& counts) {
  return server.GetOtherClientCount() == 0 && counts.nioClients.load() == 0 && counts.ioServerItems.load() <= 0 &&
         counts.uaClients.load() == 0;
}

}  // namespace nx::plugins
