/*
 * Puts a Simulator behind real sockets: a server's thread receives requests, passes them to
 * Simulator::Handle and sends the returned pieces through SendPieces, which keeps their timing and
 * records them. A TCP round in Serve has a fixed order: fit the listener to the plan's connect
 * fault, send what was queued, poll, receive, drop closed connections, accept. The connection list
 * belongs to the serving thread, which shares state with a test's thread through atomics and
 * locks. Setting m_stop ends the waits, so the destructors can join.
 */
#include "tests/sim/sockets.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace nx::sim {
namespace {

using namespace std::chrono_literals;
using net::PollEntry;
using net::Socket;

constexpr std::size_t kChunkSize = 4096;
// How often a server looks at its plan's connect fault while nothing happens.
constexpr net::Timeout kPlanCheck = 20ms;

// Returns the port the socket really got, read back because port 0 lets the system choose; 0 means
// failure.
std::uint16_t BindAny(Socket& socket, std::uint32_t address, std::uint16_t port = 0) {
  net::Endpoint local;
  if (socket.Bind({address, port}) != 0 || socket.LocalEndpoint(local) != 0) return 0;
  return local.port;
}

// Sends the answer's pieces at their times through `send`; false when the server stopped.
template <class Send>
bool SendPieces(Simulator& simulator, const Schedule& schedule, const net::WakeEvent& stop, Send send) {
  for (const Piece& piece : schedule) {
    // Delays count from the piece before: 100 and then 50 send at about 100 and 150 ms. Polling no
    // sockets is a sleep that `stop` can cut short.
    if (piece.afterMs > 0) {
      std::vector<PollEntry> none;
      int error = 0;
      if (net::Poll(none, net::Timeout(piece.afterMs), &stop, error) == net::PollResult::Woken) return false;
    }
    send(piece);
    simulator.Sent(piece, SteadyMs());
    if (piece.hangUp) break;
  }
  return true;
}

}  // namespace

std::uint64_t SteadyMs() {
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

std::uint32_t TestLoopbackAddress() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test == nullptr) return net::kLoopbackAddress;
  // For a hash ending in 0x345678 the middle octets are 0x34 and 0x56 and the last is 2 + 0x78 %
  // 253 = 122, giving 127.52.86.122. Two names may still share an address.
  const auto hash =
      static_cast<std::uint32_t>(std::hash<std::string>{}(std::string(test->test_suite_name()) + "." + test->name()));
  // 127.x.y.z with z in 2..254: never the network's, the broadcast or 127.0.0.1's neighbours'.
  return 0x7F000000u | (hash & 0x00FFFF00u) | (2 + (hash & 0xFFu) % 253);
}

std::uint16_t FreePort(net::Protocol protocol, std::uint32_t address) {
  Socket probe;
  Socket::Create(protocol, probe);
  return BindAny(probe, address);
}

HeldPort::HeldPort(net::Protocol protocol, std::uint32_t address) {
  if (Socket::Create(protocol, m_socket) != 0) return;
  m_socket.SetOption(net::SocketOption::ReuseAddress, 1);
  m_port = BindAny(m_socket, address);
}

TcpServer::TcpServer(Simulator& simulator, std::uint32_t address, std::uint16_t port, Connections connections)
    : m_simulator(simulator), m_policy(connections) {
  m_endpoint.address = address;
  m_endpoint.port = port;
  // A fixed port is already in the endpoint, so a failed Listen has to clear it for Listening() to
  // be false. The thread starts even then, as the destructor joins it unconditionally.
  if (!Listen(8)) m_endpoint.port = 0;
  m_thread = std::thread([this] { Serve(); });
}

TcpServer::~TcpServer() {
  m_stop.Set();
  m_thread.join();
}

bool TcpServer::Listen(int backlog) {
  m_listener = Socket();
  if (Socket::Create(net::Protocol::Tcp, m_listener) != 0) return false;
  // Lets a reopened listener bind the port while connections accepted on it earlier are still
  // open.
  m_listener.SetOption(net::SocketOption::ReuseAddress, 1);
  const std::uint16_t port = BindAny(m_listener, m_endpoint.address, m_endpoint.port);
  if (port == 0 || m_listener.Listen(backlog) != 0) return false;
  // The port is set once, before the serving thread starts; a listener opened again (after a
  // connect fault) binds the same port, and the endpoint is read by the test's thread.
  if (m_endpoint.port == 0) m_endpoint.port = port;
  return true;
}

void TcpServer::Arrange(ConnectFault fault) {
  if (fault == m_arranged.load() || !Listening()) return;
  // The old listener must give up the port before Listen binds it again. Accepted connections stay
  // open and are still served.
  m_filler = Socket();
  m_listener = Socket();
  switch (fault) {
    // The endpoint keeps its port, so Listening() stays true and a later change of plan can open
    // the listener again.
    case ConnectFault::Refuse:
      break;  // nothing listens
    case ConnectFault::NeverAccept:
      // The one place in the queue is taken; later connection requests get no answer.
      if (Listen(0) && Socket::Create(net::Protocol::Tcp, m_filler) == 0) m_filler.Connect(m_endpoint, 2s, nullptr);
      break;
    default:
      Listen(8);
      break;
  }
  // Stored last, so a test that sees the new fault in Arranged() finds the listener already
  // changed.
  m_arranged = fault;
}

bool TcpServer::Receive(Connection& connection) {
  std::array<std::uint8_t, kChunkSize> buffer;
  std::size_t received = 0;
  if (connection.socket.Receive(buffer.data(), buffer.size(), received) != 0 || received == 0) {
    if (!m_stop.IsSet()) ++closes;
    return false;
  }
  Bytes& pending = connection.pending;
  pending.insert(pending.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(received));
  // One chunk may hold several requests or part of one: with 12-byte requests, 30 pending bytes
  // give two answers and leave 6 for the next call. A length of 0, or one beyond the bytes at
  // hand, means wait.
  for (;;) {
    const std::size_t length = m_simulator.TheCodec().RequestLength(pending);
    if (length == 0 || length > pending.size()) return true;
    const Bytes request(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(length));
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(length));
    bool hungUp = false;
    const Schedule schedule = m_simulator.Handle(request, SteadyMs());
    if (!SendPieces(m_simulator, schedule, m_stop, [&](const Piece& piece) {
          std::size_t sent = 0;
          connection.socket.SendAll(piece.bytes.data(), piece.bytes.size(), sent, 1s, &m_stop);
          hungUp = piece.hangUp;
        })) {
      return false;
    }
    if (hungUp) return false;
  }
}

void TcpServer::Accept() {
  Socket accepted;
  if (m_listener.Accept(accepted, nullptr, 0ms, nullptr) != 0) return;
  ++connections;
  if (m_policy == Connections::Replace) m_connections.clear();
  if (m_arranged == ConnectFault::CloseAtOnce) return;  // closed as it goes
  const Bytes greeting = m_simulator.Greeting();
  std::size_t sent = 0;
  if (!greeting.empty()) accepted.SendAll(greeting.data(), greeting.size(), sent, 1s, &m_stop);
  m_connections.push_back({std::move(accepted), {}});
  if (static_cast<int>(m_connections.size()) > mostOpen) mostOpen = static_cast<int>(m_connections.size());
}

void TcpServer::SendUnasked(Schedule schedule) {
  std::lock_guard lock(m_unaskedLock);
  m_unasked.push_back(std::move(schedule));
  m_unaskedQueued.Set();
}

void TcpServer::SendQueued() {
  std::vector<Schedule> queued;
  {
    // Taking the whole queue lets the sending, with its waits, run without the lock. The reset
    // belongs inside it: a schedule queued between the swap and a later reset would lose its
    // wake-up.
    std::lock_guard lock(m_unaskedLock);
    queued.swap(m_unasked);
    m_unaskedQueued.Reset();
  }
  for (const Schedule& schedule : queued) {
    // One connection after another: the second gets its first piece when the first has had its
    // last. With none open, the schedule is dropped.
    for (Connection& connection : m_connections) {
      SendPieces(m_simulator, schedule, m_stop, [&](const Piece& piece) {
        std::size_t sent = 0;
        connection.socket.SendAll(piece.bytes.data(), piece.bytes.size(), sent, 1s, &m_stop);
      });
    }
  }
}

void TcpServer::Serve() {
  while (!m_stop.IsSet()) {
    Arrange(m_simulator.Plan().connect);
    SendQueued();
    std::vector<PollEntry> entries;
    // Under NeverAccept the listener is open but unwatched, since an Accept would free the queue's
    // place.
    const bool accepting = m_listener.IsOpen() && m_arranged != ConnectFault::NeverAccept;
    if (accepting) entries.push_back({.fd = m_listener.Fd(), .wantRead = true});
    for (const Connection& connection : m_connections) {
      entries.push_back({.fd = connection.socket.Fd(), .wantRead = true});
    }
    // Last, so that the connections' places stay as they are.
    if (m_unaskedQueued.IsValid()) entries.push_back({.fd = m_unaskedQueued.Fd(), .wantRead = true});
    int error = 0;
    const net::PollResult result = net::Poll(entries, kPlanCheck, &m_stop, error);
    if (result == net::PollResult::Woken) return;
    if (result != net::PollResult::Ready) continue;
    // With the listener watched, it is entry 0 and connection i is entry i + 1; otherwise
    // connection i is entry i.
    const std::size_t first = accepting ? 1 : 0;
    // The connections that had bytes or were closed, served in the order they were accepted;
    // a connection accepted now waits for the next round.
    std::vector<bool> closed(m_connections.size(), false);
    for (std::size_t i = 0; i < m_connections.size(); ++i) {
      if (entries[first + i].readable && !Receive(m_connections[i])) closed[i] = true;
      if (m_stop.IsSet()) return;
    }
    // From the back, so that an erase leaves the lower places valid: with 0 and 2 closed, 2 goes
    // first. Erasing in the loop above would part the connections from their entries.
    for (std::size_t i = m_connections.size(); i-- > 0;) {
      if (closed[i]) m_connections.erase(m_connections.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (accepting && entries[0].readable) Accept();
  }
}

UdpServer::UdpServer(Simulator& simulator, std::uint32_t address, std::uint16_t port) : m_simulator(simulator) {
  if (Socket::Create(net::Protocol::Udp, m_socket) == 0) m_endpoint = {address, BindAny(m_socket, address, port)};
  m_thread = std::thread([this] { Serve(); });
}

UdpServer::~UdpServer() {
  m_stop.Set();
  m_thread.join();
}

void UdpServer::Serve() {
  std::array<std::uint8_t, 65536> buffer;
  while (!m_stop.IsSet()) {
    std::size_t received = 0;
    net::Endpoint sender;
    if (m_socket.ReceiveFrom(buffer.data(), buffer.size(), received, sender, net::kNoTimeLimit, &m_stop) != 0) {
      continue;
    }
    {
      // Noted before answering, so a test holding the answer finds its sender in LastSender().
      std::lock_guard lock(m_senderLock);
      m_lastSender = sender;
    }
    const Schedule schedule = m_simulator.Handle({buffer.data(), received}, SteadyMs());
    SendPieces(m_simulator, schedule, m_stop, [&](const Piece& piece) {
      std::size_t sent = 0;
      m_socket.SendTo(sender, piece.bytes.data(), piece.bytes.size(), sent);
    });
  }
}

bool UdpServer::SendToLastSender(const Bytes& datagram) {
  std::optional<net::Endpoint> to;
  {
    std::lock_guard lock(m_senderLock);
    to = m_lastSender;
  }
  std::size_t sent = 0;
  return to && m_socket.SendTo(*to, datagram.data(), datagram.size(), sent) == 0;
}

std::optional<net::Endpoint> UdpServer::LastSender() {
  std::lock_guard lock(m_senderLock);
  return m_lastSender;
}

StalledTcpAddress::StalledTcpAddress(std::uint32_t address) {
  // The object's own connect fills the listener's queue and nothing accepts it. Both sockets are
  // members because closing either would end the stall.
  Socket::Create(net::Protocol::Tcp, m_listener);
  m_port = BindAny(m_listener, address);
  m_listener.Listen(0);
  Socket::Create(net::Protocol::Tcp, m_queued);
  m_queued.Connect({address, m_port}, 2s, nullptr);
}

}  // namespace nx::sim
