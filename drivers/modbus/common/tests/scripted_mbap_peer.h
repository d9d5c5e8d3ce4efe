// A Modbus TCP or UDP device for the client tests that answers each request frame with what
// the test's script returns (nothing: stays silent), on an address of 127.0.0.0/8 and a free
// port. It records every request frame and counts connections and the closes it sees.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "drivers/test_host/recorder.h"
#include "platform/net/io_wait.h"
#include "platform/net/socket.h"

namespace nx::modbus::test {

using Bytes = std::vector<std::uint8_t>;

// The replies to one received request frame (MBAP header and PDU): each one sent on its own
// (one datagram each over UDP); none leaves the peer silent.
using Replies = std::vector<Bytes>;
using Script = std::function<Replies(const Bytes& request)>;

class ScriptedMbapPeer {
 public:
  ScriptedMbapPeer(net::Protocol protocol, Script script, std::uint32_t address = net::kLoopbackAddress);
  ~ScriptedMbapPeer();
  ScriptedMbapPeer(const ScriptedMbapPeer&) = delete;
  ScriptedMbapPeer& operator=(const ScriptedMbapPeer&) = delete;

  net::Endpoint Endpoint() const { return m_endpoint; }

  driver_test::Recorder<Bytes> requests;
  std::atomic<int> connections{0};
  std::atomic<int> closes{0};  // connections the client closed

 private:
  void ServeTcp();
  void ServeConnection(net::Socket& connection);
  void ServeUdp();

  net::Protocol m_protocol;
  Script m_script;
  net::Socket m_socket;
  net::Endpoint m_endpoint;
  net::WakeEvent m_stop;
  std::thread m_thread;
};

// The answer to a request frame with the request's header (its transaction) and this PDU.
Bytes AnswerWith(const Bytes& request, const Bytes& pdu, int transactionDelta = 0);

}  // namespace nx::modbus::test
