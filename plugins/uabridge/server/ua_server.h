// The OPC UA server's network side: it listens on the endpoints' addresses and serves every
// connection from one thread, the kit's event loop, which also runs the services and the
// time-outs and sends the answers completed later: the items' notifications wake it while a
// read waits. After any socket was ready, and at least every kTurnMs, the loop takes a turn:
// the services' reads, notifications and subscriptions, the connections' time-outs, the
// connections gone and the sessions expired. The loop is started by Start and ended by Stop
// within the loop's stop bound.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drivers/kit/transport/event_loop.h"
#include "platform/net/io_wait.h"
#include "platform/net/socket.h"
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

// Where an endpoint of that host listens with every pair it has (policy None and anonymous
// access included): the loopback addresses the host resolves to; for this computer's own name
// (or "localhost") that resolves to none of them, 127.0.0.1. Empty when the host is another
// machine's.
std::vector<std::uint32_t> LoopbackAddressesOf(const std::string& host, const std::string& localHostName,
                                               const std::vector<std::uint32_t>& resolved);
// The pairs an endpoint offers on an address other than loopback: never policy None.
std::vector<EndpointSecurity> SecuredPairs(const std::vector<EndpointSecurity>& pairs);

class UaServer {
 public:
  using Log = std::function<void(bool error, const std::string& text)>;

  // The tags come from `host` (none: namespace 0 alone); user names are checked by `users`
  // (none: only anonymous sessions), which outlives the server.
  UaServer(ServerConfig config, SessionHooks hooks, Log log, IUaHostCallback* host = nullptr,
           UserDirectory* users = nullptr);
  ~UaServer();
  UaServer(const UaServer&) = delete;
  UaServer& operator=(const UaServer&) = delete;

  // Opens the listeners and starts the loop; false (nothing left running) when no endpoint
  // could be listened on. The endpoints that are listened on are what the server offers.
  bool Start();
  // Throws when the loop did not end within its bound (a handler held up): nothing is freed
  // then, and the server is left as it is.
  void Stop();
  // The endpoints offered, as listened on (after Start).
  const std::vector<EndpointConfig>& OfferedEndpoints() const { return m_config.endpoints; }
  // The addresses an offered endpoint is listened on ("127.0.0.1:4840"), in the order opened.
  std::vector<std::string> ListenedOn(const std::string& url) const;
  // Why Start left an endpoint or a security pair out (each also logged), in the order found.
  const std::vector<std::string>& StartProblems() const { return m_startProblems; }
  // The application instance certificate (after Start; null when only None is served).
  const ServerIdentity* Identity() const { return m_identity ? &*m_identity : nullptr; }
  // The local ports of the listeners, in the order opened.
  std::vector<std::uint16_t> ListeningPorts() const;

  static constexpr DWORD kTurnMs = 50;
  static constexpr std::uint64_t kAcceptPauseMs = 250;

 private:
  // A descriptor of the loop and what its readiness calls.
  class Watched final : public kit::IoHandler {
   public:
    explicit Watched(std::function<void(bool readable, bool writable)> onReady) : m_onReady(std::move(onReady)) {}
    void OnReady(bool readable, bool writable) override { m_onReady(readable, writable); }

   private:
    std::function<void(bool, bool)> m_onReady;
  };

  struct Connection final : kit::IoHandler {
    explicit Connection(UaServer& server) : server(server) {}
    void OnReady(bool readable, bool writable) override { server.OnConnectionReady(*this, readable, writable); }

    UaServer& server;
    net::Socket socket;
    std::unique_ptr<UaConnection> protocol;
    std::vector<std::uint8_t> pending;  // bytes still to send
    // Nothing more is read or sent: the peer closed, the socket failed or the server dropped it.
    bool socketDone = false;
    std::uint64_t closingSinceMs = 0;
    // What the loop watches the socket for.
    bool watchRead = true;
    bool watchWrite = false;
  };

  // A socket was ready: its work now, and a turn of the loop at the end of this round.
  void OnConnectionReady(Connection& connection, bool readable, bool writable);
  void Turn();
  // Has the loop watch the connection's socket for what it waits for now.
  void WatchFor(Connection& connection);
  // Whether the listeners are watched (not while accepting is paused).
  void WatchListeners(bool accepting);
  // Loads or makes the certificate when a pair with security is configured; without it the
  // pairs with security are dropped.
  void PrepareSecurity();
  // Logs what Start cannot serve, and keeps it for StartProblems.
  void StartProblem(const std::string& text);
  // Listens on the addresses for the endpoint with that context; false when none could be.
  bool Listen(const std::vector<std::uint32_t>& addresses, std::uint16_t port, const std::string& url,
              SecurityContext context);
  // Takes the connections waiting on the listener; when the program is out of descriptors,
  // stops accepting for kAcceptPauseMs instead of trying again at once.
  void Accept(std::size_t listener);
  // Over the connection limit: drops the oldest connection whose client has not logged in.
  void DropOverLimit();
  void ReadFrom(Connection& connection);
  void WriteTo(Connection& connection);
  void SendDeferredReplies();

  ServerConfig m_config;
  SessionHooks m_hooks;
  Log m_log;
  IUaHostCallback* m_host;
  UserDirectory* m_users;
  SystemClock m_clock;
  std::optional<ServerIdentity> m_identity;
  std::unique_ptr<TrustList> m_trust;
  // The security of each listener's endpoint, in the order of m_listeners.
  std::vector<std::unique_ptr<SecurityContext>> m_contexts;
  std::unique_ptr<UaServices> m_services;
  std::vector<net::Socket> m_listeners;
  // The endpoint URL of each listener and the address it listens on, in the order of m_listeners.
  std::vector<std::pair<std::string, std::string>> m_listenerAddresses;
  std::vector<std::string> m_startProblems;
  std::vector<std::unique_ptr<Connection>> m_connections;
  std::uint32_t m_nextChannelId = 1;
  std::uint64_t m_acceptPausedUntilMs = 0;
  bool m_outOfDescriptors = false;  // logged once until a connection is accepted again
  // Set by notifications that a waiting read may need.
  net::WakeEvent m_wake;
  std::atomic<bool> m_woken{false};
  kit::EventLoop m_loop;
  kit::LoopTimer m_turn{m_loop, [this] { Turn(); }};
  std::vector<std::unique_ptr<Watched>> m_listenerHandlers;
  Watched m_wakeHandler{[this](bool, bool) {
    m_wake.Reset();
    m_woken = false;
    m_turn.Arm(0);
  }};
  bool m_listenersWatched = false;
};

}  // namespace nx::ua
