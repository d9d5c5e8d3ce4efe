/*
 * Turns configured endpoint URLs into listening sockets, then moves bytes between the sockets and
 * the protocol objects. Start fixes the security per listener, opens the sockets, builds the
 * services and starts the loop last. From then on the work runs in loop handlers: a read feeds the
 * protocol, its output is appended to the connection's pending bytes, and these are sent as the
 * socket takes them. Handlers only mark a connection as done; Turn removes it. Stop ends the loop
 * before it releases what the handlers use.
 */
#include "plugins/uabridge/server/ua_server.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/net/host_names.h"
#include "platform/net/socket_errors.h"

namespace nx::ua {
namespace {

constexpr std::size_t kReadBlock = 65536;
constexpr int kBacklog = 64;
// Connections taken from a listener on one turn of the loop, so that a flood of them does not
// hold up the connections already served.
constexpr int kAcceptsPerTurn = 32;
// Reading stops at 262144 pending bytes. This is a threshold and not a cap: the answers to the
// last block read may still go beyond it.
constexpr std::size_t kMaxPending = 4 * kReadBlock;
// How long a connection that is closing may take to send its last message.
constexpr std::uint64_t kClosingGraceMs = 1000;

// Takes the address with its first number in the top byte, so all of 127.x.x.x counts: 0x7F000001
// >> 24 is 127.
bool IsLoopback(std::uint32_t address) { return (address >> 24) == 127; }

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char above 127 can have.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string Dotted(std::uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

}  // namespace

bool ParseEndpointUrl(const std::string& url, EndpointAddress& address) {
  constexpr std::string_view kScheme = "opc.tcp://";
  if (url.size() <= kScheme.size() || Lower(url.substr(0, kScheme.size())) != kScheme) return false;
  const std::string rest = url.substr(kScheme.size());
  // Without a slash find gives npos, and substr then takes the whole rest.
  const std::string authority = rest.substr(0, rest.find('/'));
  const std::size_t colon = authority.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == authority.size()) return false;
  const std::string port = authority.substr(colon + 1);
  // stoul would accept leading blanks and a sign, and throws on text without digits or on
  // overflow. Five digits at most keep the value under 100000, so only the range is left to check.
  if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
    return false;
  const unsigned long value = std::stoul(port);
  if (value == 0 || value > 65535) return false;
  address.host = authority.substr(0, colon);
  address.port = static_cast<std::uint16_t>(value);
  return true;
}

std::vector<std::uint32_t> LoopbackAddressesOf(const std::string& host, const std::string& localHostName,
                                               const std::vector<std::uint32_t>& resolved) {
  std::vector<std::uint32_t> loopback;
  std::copy_if(resolved.begin(), resolved.end(), std::back_inserter(loopback), IsLoopback);
  const bool thisComputer = Lower(host) == "localhost" || Lower(host) == Lower(localHostName);
  if (loopback.empty() && thisComputer) loopback.push_back(net::kLoopbackAddress);
  return loopback;
}

std::vector<EndpointSecurity> SecuredPairs(const std::vector<EndpointSecurity>& pairs) {
  std::vector<EndpointSecurity> secured;
  std::copy_if(pairs.begin(), pairs.end(), std::back_inserter(secured),
               [](const EndpointSecurity& pair) { return pair.mode != MessageSecurityMode::None; });
  return secured;
}

UaServer::UaServer(ServerConfig config, SessionHooks hooks, Log log, IUaHostCallback* host, UserDirectory* users)
    : m_config(std::move(config)), m_hooks(std::move(hooks)), m_log(std::move(log)), m_host(host), m_users(users) {}

// Runs before Start looks at the endpoints, because it may remove pairs from them. An endpoint
// left without pairs is then reported and skipped by Start.
void UaServer::PrepareSecurity() {
  const bool secured =
      std::any_of(m_config.endpoints.begin(), m_config.endpoints.end(),
                  [](const EndpointConfig& endpoint) { return !SecuredPairs(endpoint.security).empty(); });
  if (!secured) return;
  // Stands as the reason when no folder is configured, since the identity is then not asked for at
  // all.
  std::string error = "no folder for the certificates";
  std::string hostName;
  net::LocalHostName(hostName);
  if (!m_config.pkiFolder.empty())
    m_identity = LoadOrMakeIdentity(m_config.pkiFolder, m_config.applicationUri, hostName, error);
  if (m_identity) {
    m_trust = std::make_unique<TrustList>(m_config.pkiFolder, [this](const std::string& text) { m_log(true, text); });
    return;
  }
  StartProblem("no endpoint security other than None is offered: " + error);
  for (EndpointConfig& endpoint : m_config.endpoints)
    std::erase_if(endpoint.security,
                  [](const EndpointSecurity& pair) { return pair.mode != MessageSecurityMode::None; });
}

void UaServer::StartProblem(const std::string& text) {
  m_log(true, text);
  m_startProblems.push_back(text);
}

// Addresses are tried independently: one that fails is reported and the others still open, so true
// means at least one listener.
bool UaServer::Listen(const std::vector<std::uint32_t>& addresses, std::uint16_t port, const std::string& url,
                      SecurityContext context) {
  bool listening = false;
  for (std::uint32_t ip : addresses) {
    const std::string address = Dotted(ip) + ":" + std::to_string(port);
    net::Socket socket;
    int error = net::Socket::Create(net::Protocol::Tcp, socket);
    // Each step runs only while error is 0, so the first failure is the one reported.
    if (error == 0) error = socket.SetOption(net::SocketOption::ReuseAddress, 1);
    if (error == 0) error = socket.Bind({ip, port});
    if (error == 0) error = socket.Listen(kBacklog);
    if (error == 0) error = socket.SetNonBlocking(true);
    if (error != 0) {
      StartProblem("cannot listen on " + address + " for " + url + ": " + net::SocketErrorText(error));
      continue;
    }
    // The three lists grow together, only after every step succeeded, so one index finds a
    // listener, its address and its context.
    m_listeners.push_back(std::move(socket));
    m_listenerAddresses.emplace_back(url, address);
    // Each context has its own allocation, because connections are given a raw pointer to it that
    // must survive growth of the vector.
    m_contexts.push_back(std::make_unique<SecurityContext>(context));
    listening = true;
  }
  return listening;
}

// Waits for the loop without a bound first; the wait inside Stop is bounded and throws when it
// runs out.
UaServer::~UaServer() {
  // Nothing is freed under a loop that still runs.
  m_loop.Stop(INFINITE);
  Stop();
}

bool UaServer::Start() {
  if (!m_wake.IsValid()) return false;
  PrepareSecurity();
  std::string localName;
  net::LocalHostName(localName);
  std::vector<EndpointConfig> offered;
  for (EndpointConfig& endpoint : m_config.endpoints) {
    EndpointAddress address;
    if (!ParseEndpointUrl(endpoint.url, address)) {
      StartProblem("the endpoint URL " + endpoint.url + " is not an opc.tcp URL with a port");
      continue;
    }
    if (endpoint.security.empty()) {
      StartProblem("the endpoint " + endpoint.url + " has no security policy that this server offers");
      continue;
    }
    std::vector<std::uint32_t> resolved;
    net::ResolveIPv4(address.host, resolved);
    const std::vector<std::uint32_t> loopback = LoopbackAddressesOf(address.host, localName, resolved);
    std::vector<std::uint32_t> external;
    std::copy_if(resolved.begin(), resolved.end(), std::back_inserter(external),
                 [](std::uint32_t ip) { return !IsLoopback(ip); });
    // The base is loopback without anonymous access. The local context adds anonymous access if
    // configured; the remote one only has to clear the loopback flag.
    const SecurityContext base{m_identity ? &*m_identity : nullptr, m_trust.get(), {}, true, false};
    SecurityContext local = base;
    local.offered = endpoint.security;
    local.anonymous = endpoint.AllowsAnonymous();
    bool listening = Listen(loopback, address.port, endpoint.url, local);
    // On any other address: never policy None, never anonymous.
    SecurityContext remote = base;
    remote.offered = SecuredPairs(endpoint.security);
    remote.loopback = false;
    // Listen stands left of the || on purpose: with listening first, an open loopback listener
    // would short-circuit the call and the external addresses would never be opened.
    if (!remote.offered.empty()) listening = Listen(external, address.port, endpoint.url, remote) || listening;
    if (!listening && loopback.empty() && remote.offered.empty()) {
      StartProblem("the endpoint " + endpoint.url + " is not offered: without security only loopback is served");
      continue;
    }
    if (listening) offered.push_back(std::move(endpoint));
  }
  // Must come before the services are built from m_config, so that they see only endpoints that
  // are listened on.
  m_config.endpoints = std::move(offered);
  if (m_listeners.empty()) return false;
  // The callback sets the event only when m_woken was false, so a burst of notifications costs one
  // wake. The wake handler resets the event before it clears m_woken: the other way round, a Set
  // in between could be erased with the flag still true, and no later notification would wake the
  // loop.
  m_services = std::make_unique<UaServices>(m_config, m_clock, m_hooks, UaServices::Random{}, m_host, [this] {
    if (!m_woken.exchange(true)) m_wake.Set();
  });
  m_services->SetSecurity(m_identity ? &*m_identity : nullptr, m_users,
                          [this](const std::string& text) { m_log(true, text); });
  // Handlers are made once all listeners are open. They capture the index, which also selects the
  // context in Accept.
  for (std::size_t index = 0; index < m_listeners.size(); ++index)
    m_listenerHandlers.push_back(std::make_unique<Watched>([this, index](bool readable, bool) {
      if (readable) Accept(index);
      m_turn.Arm(0);
    }));
  WatchListeners(true);
  m_turn.Arm(kTurnMs);
  if (m_loop.Watch(m_wake.Fd(), m_wakeHandler, true, false) == 0 && m_loop.Start()) return true;
  // Undoes a partial start: listeners, handlers and services already exist here.
  Stop();
  return false;
}

// Throws before anything is released, as a handler may still be using it.
void UaServer::Stop() {
  if (!m_loop.Stop()) throw std::runtime_error("the OPC UA server's loop did not end within its bound");
  // The loop no longer runs: what it watched is let go here.
  m_turn.Cancel();
  // Unwatching comes before the clear, because the loop was given references to these objects as
  // handlers.
  for (const auto& connection : m_connections) m_loop.Unwatch(connection->socket.Fd(), *connection);
  // Connections go before the contexts and services, which their protocol objects were given by
  // pointer and reference.
  m_connections.clear();
  WatchListeners(false);
  m_loop.Unwatch(m_wake.Fd(), m_wakeHandler);
  m_listenerHandlers.clear();
  m_listeners.clear();
  m_listenerAddresses.clear();
  m_contexts.clear();
  if (m_services) m_services->CloseAllSessions();
  m_services.reset();
}

std::vector<std::string> UaServer::ListenedOn(const std::string& url) const {
  std::vector<std::string> addresses;
  for (const auto& [endpoint, address] : m_listenerAddresses) {
    if (endpoint == url) addresses.push_back(address);
  }
  return addresses;
}

// Turn calls this every time; the flag makes a repeated call do nothing and lets a Start after
// Stop watch again.
void UaServer::WatchListeners(bool accepting) {
  if (accepting == m_listenersWatched) return;
  m_listenersWatched = accepting;
  for (std::size_t index = 0; index < m_listeners.size(); ++index) {
    if (accepting) {
      m_loop.Watch(m_listeners[index].Fd(), *m_listenerHandlers[index], true, false);
    } else {
      m_loop.Unwatch(m_listeners[index].Fd(), *m_listenerHandlers[index]);
    }
  }
}

std::vector<std::uint16_t> UaServer::ListeningPorts() const {
  std::vector<std::uint16_t> ports;
  for (const net::Socket& listener : m_listeners) {
    net::Endpoint local;
    // A listener whose local endpoint cannot be read is left out, so positions here need not match
    // m_listeners.
    if (listener.LocalEndpoint(local) == 0) ports.push_back(local.port);
  }
  return ports;
}

void UaServer::OnConnectionReady(Connection& connection, bool readable, bool writable) {
  if (readable) ReadFrom(connection);
  // Answers produced by the read just above are sent at once, without waiting for the socket to be
  // reported writable.
  if (writable || !connection.pending.empty()) WriteTo(connection);
  m_turn.Arm(0);
}

void UaServer::WatchFor(Connection& connection) {
  // A client that sends requests without reading the answers is not read from until they
  // have gone out.
  const bool wantRead =
      !connection.protocol->IsClosed() && !connection.socketDone && connection.pending.size() < kMaxPending;
  const bool wantWrite = !connection.pending.empty() && !connection.socketDone;
  // Calls the loop only when the wishes changed. The two flags must mirror what the loop was last
  // told.
  if (wantRead == connection.watchRead && wantWrite == connection.watchWrite) return;
  connection.watchRead = wantRead;
  connection.watchWrite = wantWrite;
  m_loop.Change(connection.socket.Fd(), connection, wantRead, wantWrite);
}

void UaServer::Turn() {
  m_services->Poll();
  // Follows Poll so that replies completed by it go out in the same turn.
  SendDeferredReplies();
  const std::uint64_t now = m_clock.SteadyMs();
  WatchListeners(now >= m_acceptPausedUntilMs);
  for (auto& connection : m_connections) {
    connection->protocol->Tick();
    // Stamped once, on the first turn that finds the protocol closed, so later turns do not extend
    // the grace time.
    if (connection->protocol->IsClosed() && connection->closingSinceMs == 0) connection->closingSinceMs = now;
  }
  // A connection closed at 5000 with bytes pending is kept at 6000 and gone at 6001. A done socket
  // goes at once, before its possibly unset closing time matters.
  const auto gone = [now](const std::unique_ptr<Connection>& c) {
    const bool closing = c->protocol->IsClosed() || c->socketDone;
    return closing && (c->pending.empty() || c->socketDone || now - c->closingSinceMs > kClosingGraceMs);
  };
  for (const auto& connection : m_connections) {
    if (!gone(connection)) continue;
    m_loop.Unwatch(connection->socket.Fd(), *connection);
    m_services->ChannelClosed(connection->protocol->ChannelId());
  }
  std::erase_if(m_connections, gone);
  m_services->ExpireSessions();
  // Runs after the removal and picks up what reading, sending and closing changed, for instance
  // pending bytes that now need a writable socket.
  for (auto& connection : m_connections) WatchFor(*connection);
  m_turn.Arm(kTurnMs);
}

void UaServer::SendDeferredReplies() {
  for (DeferredReply& reply : m_services->TakeReplies()) {
    const auto found = std::find_if(m_connections.begin(), m_connections.end(), [&reply](const auto& connection) {
      return connection->protocol->ChannelId() == reply.channelId;
    });
    // The channel the request came on is gone: so is the client waiting for the answer.
    if (found == m_connections.end()) continue;
    Connection& connection = **found;
    connection.protocol->SendResponse(reply.requestId, reply.body);
    std::vector<std::uint8_t>& out = connection.protocol->Output();
    connection.pending.insert(connection.pending.end(), out.begin(), out.end());
    // Output is drained by hand; bytes left in it would be appended and sent again next time.
    out.clear();
    WriteTo(connection);
  }
}

void UaServer::Accept(std::size_t listener) {
  for (int taken = 0; taken < kAcceptsPerTurn; ++taken) {
    net::Socket socket;
    net::Endpoint peer;
    const int error = m_listeners[listener].Accept(socket, &peer, net::Timeout{0}, nullptr);
    if (error == WSAEMFILE || error == WSAENOBUFS) {
      // The waiting connection stays readable on the listener: polling it again at once
      // would spin until a descriptor is free.
      m_acceptPausedUntilMs = m_clock.SteadyMs() + kAcceptPauseMs;
      if (!m_outOfDescriptors)
        m_log(true, "OPC UA connections wait to be accepted: the program has no descriptor free");
      m_outOfDescriptors = true;
      return;
    }
    // Any other error, including that nobody is waiting, ends the round; the listener stays
    // watched.
    if (error != 0) return;
    m_outOfDescriptors = false;
    if (socket.SetNonBlocking(true) != 0) continue;
    socket.SetOption(net::SocketOption::NoDelay, 1);
    // Allocated singly, since the loop keeps using this object as its handler while the vector
    // grows.
    auto connection = std::make_unique<Connection>(*this);
    connection->socket = std::move(socket);
    connection->protocol = std::make_unique<UaConnection>(m_nextChannelId++, m_config.connection, *m_services, m_clock,
                                                          m_contexts[listener].get());
    connection->protocol->SetPeer(Dotted(peer.address) + ":" + std::to_string(peer.port));
    // Read without write matches the initial watchRead and watchWrite. On failure the connection
    // is not listed and is destroyed here.
    if (m_loop.Watch(connection->socket.Fd(), *connection, true, false) != 0) continue;
    m_connections.push_back(std::move(connection));
    DropOverLimit();
  }
}

// A limit of 0 means none. With a limit of 2, a logged-in A, a B without login and a new C, B is
// dropped; had B logged in, it would be C.
void UaServer::DropOverLimit() {
  const auto live = [](const std::unique_ptr<Connection>& c) { return !c->socketDone && !c->protocol->IsClosed(); };
  if (m_config.maxConnections == 0 || static_cast<std::size_t>(std::count_if(m_connections.begin(), m_connections.end(),
                                                                             live)) <= m_config.maxConnections)
    return;
  // In the order accepted: the first without a logged-in client is the oldest; the new one
  // (last) is dropped when every other client has logged in.
  const auto oldest = std::find_if(m_connections.begin(), m_connections.end(), [&](const auto& c) {
    return live(c) && !m_services->HasActivatedSession(c->protocol->ChannelId());
  });
  // Only marked here, so it no longer counts as live; the next turn unwatches and erases it.
  if (oldest != m_connections.end()) (*oldest)->socketDone = true;
}

void UaServer::ReadFrom(Connection& connection) {
  std::vector<std::uint8_t> buffer(kReadBlock);
  std::size_t received = 0;
  const int error = connection.socket.Receive(buffer.data(), buffer.size(), received, net::ReceiveMode::NoWait);
  if (error != 0 || received == 0) {
    // No error with 0 bytes means the peer closed its side. WSAEWOULDBLOCK only means nothing has
    // arrived, and the connection stays.
    if (error == 0 || error != WSAEWOULDBLOCK) connection.socketDone = true;
    return;
  }
  connection.protocol->Receive(std::span<const std::uint8_t>(buffer.data(), received));
  std::vector<std::uint8_t>& out = connection.protocol->Output();
  connection.pending.insert(connection.pending.end(), out.begin(), out.end());
  out.clear();
}

void UaServer::WriteTo(Connection& connection) {
  if (connection.pending.empty() || connection.socketDone) return;
  std::size_t sent = 0;
  const int error =
      connection.socket.Send(connection.pending.data(), connection.pending.size(), sent, net::SendMode::NoWait);
  if (error != 0 && error != WSAEWOULDBLOCK) {
    connection.socketDone = true;
    return;
  }
  // The socket may take only a part: of 100000 bytes with 60000 sent, 40000 stay at the front for
  // the next write.
  connection.pending.erase(connection.pending.begin(), connection.pending.begin() + static_cast<std::ptrdiff_t>(sent));
}

}  // namespace nx::ua
