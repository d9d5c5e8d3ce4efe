/*
 * Plays the devices at the far end of a port on loopback sockets. Each TCP or UDP peer binds a
 * port chosen by the system, then starts a thread that waits for input, records it and answers as
 * its behaviour says. Input is recorded before it is answered, so a test that has seen the answer
 * also finds the input in the record. The threads wait without a time limit, and the destructors
 * wake them through the stop event before joining. The stalled address and the free-port helper
 * need no thread.
 */
#include "drivers/vallib_3/ports/tests/loopback_peers.h"

#include <array>
#include <chrono>
#include <vector>

#include "platform/net/io_wait.h"
#include "platform/net/socket_errors.h"

namespace port_tests {
namespace {

using namespace std::chrono_literals;
using nx::net::Endpoint;
using nx::net::PollEntry;
using nx::net::Socket;

constexpr std::size_t kChunkSize = 4096;

// Binding to port 0 lets the system pick a free one, so tests do not collide over fixed numbers. A
// result of 0 means the bind or the query failed.
std::uint16_t BindAny(Socket& socket, std::uint32_t address) {
  Endpoint local;
  if (socket.Bind({address, 0}) != 0 || socket.LocalEndpoint(local) != 0) return 0;
  return local.port;
}

}  // namespace

CTcpPeer::CTcpPeer(PeerBehaviour behaviour, std::uint32_t address) : m_behaviour(behaviour) {
  Socket::Create(nx::net::Protocol::Tcp, m_listener);
  m_port = BindAny(m_listener, address);
  m_listener.Listen(8);
  // Started last, because Serve uses the listener at once.
  m_thread = std::thread([this] { Serve(); });
}

CTcpPeer::~CTcpPeer() {
  m_stop.Set();
  m_thread.join();
}

Bytes CTcpPeer::AllReceived() const {
  Bytes all;
  for (const Bytes& chunk : chunks.Events()) all.insert(all.end(), chunk.begin(), chunk.end());
  return all;
}

// Only this thread touches the connection, so it needs no lock. The poll list is rebuilt each
// round with the listener always at index 0 and the connection, if open, behind it. Any poll
// result but Ready, such as the stop event, ends the thread.
void CTcpPeer::Serve() {
  Socket connection;
  std::array<BYTE, kChunkSize> buffer;
  for (;;) {
    std::vector<PollEntry> entries{{.fd = m_listener.Fd(), .wantRead = true}};
    if (connection.IsOpen()) entries.push_back({.fd = connection.Fd(), .wantRead = true});
    int error = 0;
    if (nx::net::Poll(entries, nx::net::kNoTimeLimit, &m_stop, error) != nx::net::PollResult::Ready) return;
    if (entries[0].readable) {
      Socket accepted;
      if (m_listener.Accept(accepted, nullptr, 0ms, nullptr) == 0) {
        ++connections;
        connection = std::move(accepted);  // the connection before it is closed
        if (m_behaviour == PeerBehaviour::CloseAtOnce) connection.Close();
      }
      // The poll results may belong to the connection just replaced, so the new one is polled
      // before it is read.
      continue;
    }
    std::size_t received = 0;
    // Zero bytes without an error means that the other side has closed; the listener then waits
    // for the next connection.
    if (connection.Receive(buffer.data(), buffer.size(), received) != 0 || received == 0) {
      connection.Close();
      continue;
    }
    const Bytes chunk(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(received));
    chunks.Add(chunk);
    Answer(connection, chunk);
  }
}

void CTcpPeer::Answer(Socket& connection, const Bytes& chunk) {
  std::size_t sent = 0;
  switch (m_behaviour) {
    case PeerBehaviour::Echo:
      connection.SendAll(chunk.data(), chunk.size(), sent, 1s, nullptr);
      break;
    case PeerBehaviour::HalfThenClose:
      // Rounded up, so a single byte is still answered: 4 bytes give 2, 5 give 3 and 1 gives 1.
      connection.SendAll(chunk.data(), (chunk.size() + 1) / 2, sent, 1s, nullptr);
      connection.Close();
      break;
    default:
      break;
  }
}

CUdpPeer::CUdpPeer(PeerBehaviour behaviour, std::uint32_t address) : m_behaviour(behaviour) {
  Socket::Create(nx::net::Protocol::Udp, m_socket);
  m_port = BindAny(m_socket, address);
  m_thread = std::thread([this] { Serve(); });
}

CUdpPeer::~CUdpPeer() {
  m_stop.Set();
  m_thread.join();
}

void CUdpPeer::Serve() {
  std::array<BYTE, kChunkSize> buffer;
  for (;;) {
    std::size_t received = 0;
    Endpoint sender;
    const int error =
        m_socket.ReceiveFrom(buffer.data(), buffer.size(), received, sender, nx::net::kNoTimeLimit, &m_stop);
    if (error == WSAEINTR) return;  // woken: the peer stops
    if (error != 0) continue;
    datagrams.Add(Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(received)));
    std::size_t sent = 0;
    if (m_behaviour == PeerBehaviour::Echo) m_socket.SendTo(sender, buffer.data(), received, sent);
  }
}

// The queued connection is never accepted, and both sockets are members, so the queue stays full
// for as long as the object lives.
CStalledTcpAddress::CStalledTcpAddress() {
  Socket::Create(nx::net::Protocol::Tcp, m_listener);
  m_port = BindAny(m_listener, nx::net::kLoopbackAddress);
  m_listener.Listen(0);
  // The one place in the queue is taken; later connection requests get no answer.
  Socket::Create(nx::net::Protocol::Tcp, m_queued);
  m_queued.Connect({nx::net::kLoopbackAddress, m_port}, 2s, nullptr);
}

std::uint16_t FreePort(nx::net::Protocol protocol) {
  Socket probe;
  Socket::Create(protocol, probe);
  // The probe goes out of scope on return, which leaves the port unbound for the caller but does
  // not reserve it.
  return BindAny(probe, nx::net::kLoopbackAddress);
}

}  // namespace port_tests
