// The OPC UA server's network side: it listens on the endpoints' addresses and serves every
// connection from one event loop thread, which also runs the services and the time-outs and
// sends the answers completed later: the items' notifications wake it while a read waits.
// The thread is started by Start and joined by Stop; every wait in it is bounded (the poll
// waits at most kLoopWait and wakes at once on Stop), so Stop returns within that bound.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/io_wait.h"
#include "platform/net/socket.h"
#include "platform/sync/owned_thread.h"
#include "plugins/uabridge/channel/ua_clock.h"
#include "plugins/uabridge/server/server_config.h"
#include "plugins/uabridge/server/ua_services.h"

namespace nx::ua {

// Host and port of an "opc.tcp://host:port/path" URL; false for another scheme or no port.
struct EndpointAddress {
  std::string host;
  std::uint16_t port = 0;
};
bool ParseEndpointUrl(const std::string& url, EndpointAddress& address);

// Where a policy-None endpoint of that host listens: the loopback addresses the host resolves
// to; for this computer's own name (or "localhost") that resolves to none of them, 127.0.0.1.
// Empty when the host is another machine's.
std::vector<std::uint32_t> LoopbackAddressesOf(const std::string& host, const std::string& localHostName,
                                               const std::vector<std::uint32_t>& resolved);

class UaServer {
 public:
  using Log = std::function<void(bool error, const std::string& text)>;

  // The tags come from `host` (none: namespace 0 alone).
  UaServer(ServerConfig config, SessionHooks hooks, Log log, IUaHostCallback* host = nullptr);
  ~UaServer();
  UaServer(const UaServer&) = delete;
  UaServer& operator=(const UaServer&) = delete;

  // Opens the listeners and starts the loop; false (nothing left running) when no endpoint
  // could be listened on. The endpoints that are listened on are what the server offers.
  bool Start();
  void Stop();
  // The endpoints offered, as listened on (after Start).
  const std::vector<EndpointConfig>& OfferedEndpoints() const { return m_config.endpoints; }
  // The local ports of the listeners, in the order opened.
  std::vector<std::uint16_t> ListeningPorts() const;

  static constexpr net::Timeout kLoopWait{50};

 private:
  struct Connection {
    net::Socket socket;
    std::unique_ptr<UaConnection> protocol;
    std::vector<std::uint8_t> pending;  // bytes still to send
    bool peerClosed = false;
    std::uint64_t closingSinceMs = 0;
  };

  void Run();
  void Accept(net::Socket& listener);
  void ReadFrom(Connection& connection);
  void WriteTo(Connection& connection);
  void SendDeferredReplies();

  ServerConfig m_config;
  SessionHooks m_hooks;
  Log m_log;
  IUaHostCallback* m_host;
  SystemClock m_clock;
  std::unique_ptr<UaServices> m_services;
  std::vector<net::Socket> m_listeners;
  std::vector<std::unique_ptr<Connection>> m_connections;
  std::uint32_t m_nextChannelId = 1;
  // Set to stop the loop, and by notifications that a waiting read may need.
  net::WakeEvent m_wake;
  std::atomic<bool> m_stopping{false};
  std::atomic<bool> m_woken{false};
  nx::sync::OwnedThread m_thread;
};

}  // namespace nx::ua
