// Simulators on loopback sockets: a TCP server and a UDP server that serve on a thread of
// their own until destroyed (or either one, as chosen), a TCP address whose connects are never
// answered, and the addresses tests use. A TCP server cuts each connection's byte stream into
// requests with its codec and answers on that connection; it serves every connection open at
// once, as a controller serves a driver's channels and a programming tool side by side, one
// request at a time on its one thread (an answer's late pieces hold the other connections
// back). A UDP server takes each datagram as one request (one sent to a broadcast address or a
// multicast group it joined too) and sends each piece of an answer as a datagram to its sender.
//
// Every test may take a loopback address of its own (TestLoopbackAddress: 127.x.y.z from the
// test's name), so that simulators on fixed ports run in parallel test processes.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/net/io_wait.h"
#include "platform/net/socket.h"
#include "tests/sim/simulator.h"

namespace nx::sim {

// Milliseconds on the steady clock since the first call in this process: the time sockets
// and pseudo-terminals record frames at.
std::uint64_t SteadyMs();

// 127.x.y.z from the running test's full name (127.0.0.1 outside a test).
std::uint32_t TestLoopbackAddress();
// A port of `address` no socket is bound to at the moment.
std::uint16_t FreePort(net::Protocol protocol, std::uint32_t address = net::kLoopbackAddress);

// A local port of the system's choice kept bound (with SO_REUSEADDR, never listening) for the
// holder's lifetime, for code under test that binds its own sockets to a fixed local port with
// SO_REUSEADDR: a port FreePort found free can be taken by another process's connect before
// the code binds it, a held one cannot.
class HeldPort {
 public:
  explicit HeldPort(net::Protocol protocol, std::uint32_t address = net::kAnyAddress);
  std::uint16_t Port() const { return m_port; }

 private:
  net::Socket m_socket;
  std::uint16_t m_port = 0;
};

// What the server does with a connection that comes while others are open.
enum class Connections {
  Several,  // it is served beside them
  Replace,  // they are closed
};

class TcpServer {
 public:
  // Listens on `address` and `port` (0: a port of the system's choice).
  TcpServer(Simulator& simulator, std::uint32_t address = net::kLoopbackAddress, std::uint16_t port = 0,
            Connections connections = Connections::Several);
  ~TcpServer();
  TcpServer(const TcpServer&) = delete;
  TcpServer& operator=(const TcpServer&) = delete;

  bool Listening() const { return m_endpoint.port != 0; }
  net::Endpoint Endpoint() const { return m_endpoint; }
  std::uint16_t Port() const { return m_endpoint.port; }
  // The connect fault the listener is made to fit now: the plan's, once the serving thread
  // has looked at it (it does every 20 ms, later on a loaded machine).
  ConnectFault Arranged() const { return m_arranged.load(); }

  // What the device sends of its own accord (a push, a notification) to every connection open
  // then, piece by piece as `schedule` says, by the serving thread at once.
  void SendUnasked(Schedule schedule);

  std::atomic<int> connections{0};  // accepted
  std::atomic<int> closes{0};       // closed by the client
  std::atomic<int> mostOpen{0};     // the most open at once

 private:
  // A client's connection and the bytes of its request still to come.
  struct Connection {
    net::Socket socket;
    Bytes pending;
  };

  void Serve();
  // Sends what SendUnasked queued.
  void SendQueued();
  // Makes the listener fit the plan's connect fault.
  void Arrange(ConnectFault fault);
  bool Listen(int backlog);
  void Accept();
  // Serves what arrived on the connection; false when it is closed.
  bool Receive(Connection& connection);

  Simulator& m_simulator;
  const Connections m_policy;
  net::Endpoint m_endpoint;
  net::Socket m_listener;
  net::Socket m_filler;  // fills the queue of a listener that never accepts
  std::vector<Connection> m_connections;
  std::atomic<ConnectFault> m_arranged{ConnectFault::None};
  std::mutex m_unaskedLock;
  std::vector<Schedule> m_unasked;  // under m_unaskedLock
  net::WakeEvent m_unaskedQueued;   // set while m_unasked holds any
  net::WakeEvent m_stop;
  std::thread m_thread;
};

class UdpServer {
 public:
  UdpServer(Simulator& simulator, std::uint32_t address = net::kLoopbackAddress, std::uint16_t port = 0);
  ~UdpServer();
  UdpServer(const UdpServer&) = delete;
  UdpServer& operator=(const UdpServer&) = delete;

  bool Listening() const { return m_endpoint.port != 0; }
  net::Endpoint Endpoint() const { return m_endpoint; }
  std::uint16_t Port() const { return m_endpoint.port; }
  // A device that is a member of a multicast group: joined on the interface with
  // `interfaceAddress`; requests sent to the group reach it. 0 or the Winsock error.
  int JoinGroup(std::uint32_t group, std::uint32_t interfaceAddress) {
    return m_socket.JoinGroup(group, interfaceAddress);
  }
  // A datagram the device sends of its own accord (a notification) to whoever sent the last
  // request; false before any came.
  bool SendToLastSender(const Bytes& datagram);
  // Where the last request came from; nothing before any came.
  std::optional<net::Endpoint> LastSender();

 private:
  void Serve();

  Simulator& m_simulator;
  net::Endpoint m_endpoint;
  std::mutex m_senderLock;
  std::optional<net::Endpoint> m_lastSender;
  net::Socket m_socket;
  net::WakeEvent m_stop;
  std::thread m_thread;
};

// The simulator on TCP or on UDP, as a test's parameter chooses.
class SocketServer {
 public:
  SocketServer(Simulator& simulator, bool tcp, std::uint32_t address = net::kLoopbackAddress, std::uint16_t port = 0)
      : m_tcp(tcp ? std::make_unique<TcpServer>(simulator, address, port) : nullptr),
        m_udp(tcp ? nullptr : std::make_unique<UdpServer>(simulator, address, port)) {}
  std::uint16_t Port() const { return m_tcp ? m_tcp->Port() : m_udp->Port(); }

 private:
  std::unique_ptr<TcpServer> m_tcp;
  std::unique_ptr<UdpServer> m_udp;
};

// A TCP address whose connection attempts never complete: a listener with a full queue.
class StalledTcpAddress {
 public:
  explicit StalledTcpAddress(std::uint32_t address = net::kLoopbackAddress);
  std::uint16_t Port() const { return m_port; }

 private:
  net::Socket m_listener;
  net::Socket m_queued;
  std::uint16_t m_port = 0;
};

}  // namespace nx::sim
