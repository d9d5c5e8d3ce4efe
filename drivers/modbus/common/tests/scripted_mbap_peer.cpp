/*
 * Listens on a port the system chooses and answers each request on its own thread with what the
 * script returns, over TCP or UDP. Frames are recorded before the script runs, so a request left
 * without an answer is recorded too. Accepts and receives wait without a time limit, and the stop
 * event is what wakes them when the object is destroyed.
 */
#include "drivers/modbus/common/tests/scripted_mbap_peer.h"

#include <chrono>
#include <stdexcept>

namespace nx::modbus::test {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kHeader = 7;

// Receives exactly `size` bytes into `into`; false on a close, an error or the stop event.
bool ReceiveExactly(net::Socket& connection, std::uint8_t* into, std::size_t size, const net::WakeEvent& stop) {
  std::size_t got = 0;
  while (got < size) {
    std::size_t received = 0;
    // TCP may bring a frame in pieces, so this asks for what is still lacking; 0 bytes without an
    // error is the other side's close.
    const int error = connection.Receive(into + got, size - got, received, net::kNoTimeLimit, &stop);
    if (error != 0 || received == 0) return false;
    got += received;
  }
  return true;
}

}  // namespace

Bytes AnswerWith(const Bytes& request, const Bytes& pdu, int transactionDelta) {
  const auto transaction = static_cast<std::uint16_t>(((request[0] << 8) | request[1]) + transactionDelta);
  // The unit byte counts too: a PDU of 5 bytes gives 6.
  const auto length = static_cast<std::uint16_t>(pdu.size() + 1);
  Bytes frame{static_cast<std::uint8_t>(transaction >> 8), static_cast<std::uint8_t>(transaction), 0,         0,
              static_cast<std::uint8_t>(length >> 8),      static_cast<std::uint8_t>(length),      request[6]};
  frame.insert(frame.end(), pdu.begin(), pdu.end());
  return frame;
}

ScriptedMbapPeer::ScriptedMbapPeer(net::Protocol protocol, Script script, std::uint32_t address)
    : m_protocol(protocol), m_script(std::move(script)) {
  // Port 0 asks for a free port, so the endpoint can be read only after Bind. The thread starts
  // once all this has succeeded, so a throw leaves none running.
  if (net::Socket::Create(protocol, m_socket) != 0 || m_socket.Bind({address, 0}) != 0 ||
      (protocol == net::Protocol::Tcp && m_socket.Listen(8) != 0) || m_socket.LocalEndpoint(m_endpoint) != 0) {
    throw std::runtime_error("the scripted peer cannot listen");
  }
  m_thread = std::thread([this] { m_protocol == net::Protocol::Tcp ? ServeTcp() : ServeUdp(); });
}

ScriptedMbapPeer::~ScriptedMbapPeer() {
  // Set before the join, or a thread waiting for a client would never return.
  m_stop.Set();
  m_thread.join();
}

void ScriptedMbapPeer::ServeTcp() {
  while (!m_stop.IsSet()) {
    net::Socket connection;
    if (m_socket.Accept(connection, nullptr, net::kNoTimeLimit, &m_stop) != 0) continue;
    ++connections;
    // Returns when the connection ends; until then a second client waits in the listen queue.
    ServeConnection(connection);
  }
}

// One connection at a time, as long as the client keeps it open.
void ScriptedMbapPeer::ServeConnection(net::Socket& connection) {
  for (;;) {
    Bytes frame(kHeader);
    if (!ReceiveExactly(connection, frame.data(), kHeader, m_stop)) break;
    // The unit byte is counted in the length field but already read with the header: a value of 6
    // leaves 5 bytes.
    const std::size_t rest = static_cast<std::size_t>((frame[4] << 8) | frame[5]) - 1;
    frame.resize(kHeader + rest);
    if (!ReceiveExactly(connection, frame.data() + kHeader, rest, m_stop)) break;
    requests.Add(frame);
    for (const Bytes& reply : m_script(frame)) {
      std::size_t sent = 0;
      // A failed send ends the connection without counting a close.
      if (connection.SendAll(reply.data(), reply.size(), sent, 1s, &m_stop) != 0) return;
    }
  }
  // The stop event also breaks the loop, and that is not a close by the client.
  if (!m_stop.IsSet()) ++closes;
}

void ScriptedMbapPeer::ServeUdp() {
  while (!m_stop.IsSet()) {
    Bytes datagram(1024);
    std::size_t received = 0;
    net::Endpoint from;
    if (m_socket.ReceiveFrom(datagram.data(), datagram.size(), received, from, net::kNoTimeLimit, &m_stop) != 0)
      continue;
    // Cut to the bytes received, so the script and the recorder see the datagram without the spare
    // room.
    datagram.resize(received);
    requests.Add(datagram);
    for (const Bytes& reply : m_script(datagram)) {
      std::size_t sent = 0;
      m_socket.SendTo(from, reply.data(), reply.size(), sent);
    }
  }
}

}  // namespace nx::modbus::test
