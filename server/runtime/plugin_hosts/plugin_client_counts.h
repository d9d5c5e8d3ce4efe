// The client counts the plug-in callbacks keep (NIO clients, FastDDE/SuiteLink items, OPC UA
// clients) and the server's last-client-gone test over them and the other interfaces.
#pragma once

#include <atomic>

namespace nx::plugins {

class PlugInServer;

struct PlugInClientCounts {
  std::atomic<int> nioClients{0};
  std::atomic<int> ioServerItems{0};
  std::atomic<int> uaClients{0};
};

// Lowers the count by one while it is positive.
void DecrementToZero(std::atomic<int>& count);

// True when no client of any kind is left: DDE conversations, OPC clients and the three
// plug-in counts all zero.
bool NoClientLeft(PlugInServer& server, const PlugInClientCounts& counts);

// Window message that tells the main window that the last client is gone.
inline constexpr unsigned kLastClientGoneMessage = 1335;

}  // namespace nx::plugins
