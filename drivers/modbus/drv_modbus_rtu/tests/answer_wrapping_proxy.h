// A TCP proxy on loopback between the driver's Ethernet encapsulation port and a Modbus TCP
// server: requests pass unchanged; each answer goes back with bytes put before and after
// it and, on cue, behind a stale copy (another transaction ID, the data inverted).
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace modbus_rtu_peer {

struct AnswerWrapping {
  std::vector<std::uint8_t> leading;
  std::vector<std::uint8_t> trailing;
  bool staleCopyFirst = false;
};

class AnswerWrappingProxy {
 public:
  // Listens on 127.0.0.1 at a port of the system's choice and serves one client at a time,
  // each on a fresh connection to 127.0.0.1:`serverPort`.
  AnswerWrappingProxy(std::uint16_t serverPort, AnswerWrapping wrapping);
  ~AnswerWrappingProxy();
  AnswerWrappingProxy(const AnswerWrappingProxy&) = delete;
  AnswerWrappingProxy& operator=(const AnswerWrappingProxy&) = delete;

  bool Listening() const { return m_listener >= 0; }
  std::uint16_t Port() const { return m_port; }

 private:
  void Serve();
  void Relay(int client);
  // Sends every whole answer in `pending` to the client, wrapped; keeps a partial one.
  bool ForwardAnswers(std::vector<std::uint8_t>& pending, int client) const;

  const std::uint16_t m_serverPort;
  const AnswerWrapping m_wrapping;
  int m_listener = -1;
  std::uint16_t m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

}  // namespace modbus_rtu_peer
