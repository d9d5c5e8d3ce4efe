// A UDP relay between an SNMP manager and an agent on loopback: the manager sends to the
// relay's port, the relay forwards to the agent and the answers back, and records every
// request it forwards (PDU type and number of bindings of an SNMPv1 or v2c message). Replies
// can be dropped to make the agent seem silent.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace nx::snmp_peers {

struct RelayedRequest {
  int pduType = 0;  // 0xA0 GET, 0xA1 GET-NEXT, 0xA3 SET; 0 when not readable (SNMPv3)
  int bindings = 0;

  bool operator==(const RelayedRequest&) const = default;
};

class SnmpRelay {
 public:
  // Listens on `address` (host order), a free port; forwards to `agentAddress`:`agentPort`.
  SnmpRelay(std::uint32_t address, std::uint32_t agentAddress, std::uint16_t agentPort);
  ~SnmpRelay();
  SnmpRelay(const SnmpRelay&) = delete;
  SnmpRelay& operator=(const SnmpRelay&) = delete;

  std::uint16_t Port() const { return port_; }
  std::vector<RelayedRequest> Requests() const;
  void ClearRequests();
  // While set, the agent's answers are not passed back.
  std::atomic<bool> dropReplies{false};
  // While not 0, the agent's answers are passed back with this error status and error index 1
  // (SNMPv1 and v2c answers whose status and index are one byte each).
  std::atomic<int> replyErrorStatus{0};

 private:
  void Run();

  int managerSocket_ = -1;
  int agentSocket_ = -1;
  int wake_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::uint32_t agentAddress_;
  std::uint16_t agentPort_;
  mutable std::mutex mutex_;
  std::vector<RelayedRequest> requests_;
  std::thread thread_;
};

// The PDU type and binding count of an SNMPv1/v2c message (BER); type 0 when it is not one.
RelayedRequest ReadSnmpMessage(const std::uint8_t* data, std::size_t length);
// Sets the error status and index of an SNMPv1/v2c message whose two fields are one byte
// each; false when the message is not one.
bool SetErrorStatus(std::uint8_t* data, std::size_t length, int status, int index);

}  // namespace nx::snmp_peers
