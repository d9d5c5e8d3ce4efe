// The FINS/TCP session of a FINS Ethernet channel's TCP link, for the devices whose protocol asks
// for it: after each connect the node address exchange (asking for the device's source node; 0
// lets the controller choose), then every frame in its FINS/TCP header, with the client node the
// controller gave as its source node and, on the local network (destination network 0), the
// controller's own node as its destination. For devices with bare frames there is no exchange
// and frames go as they are.
//
// Threads: Use and Refusal are called by the channel under the driver's table before a request;
// the link's hooks run on the loop's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "drivers/kit/transport/link.h"
#include "drivers/protocols/omron/fins_tcp.h"

namespace nx::omron::fins_eth {

class FinsTcpSession final : public kit::LinkSession {
 public:
  // Whether the next requests go in FINS/TCP, asking for `clientNode`; true when that differs
  // from what the connection open now was set up for (the channel closes it first).
  bool Use(bool on, std::uint8_t clientNode);
  // The error code with which the controller refused the last exchange; 0: none refused.
  std::uint32_t Refusal() const { return m_refusal.load(); }

  std::vector<std::uint8_t> SetUpFrame(std::size_t step) override;
  kit::Matcher::Verdict JudgeSetUp(std::size_t step, std::span<const std::uint8_t> frame) override;
  bool FillRequest(std::vector<std::uint8_t>& request) override;
  void OnClosed() override { m_nodes.reset(); }

 private:
  std::atomic<bool> m_on{false};
  std::atomic<std::uint8_t> m_asked{0};
  std::atomic<std::uint32_t> m_refusal{0};
  std::optional<FinsTcpNodes> m_nodes;  // the loop's: what this connection's exchange gave
};

// The FINS frame that a frame received or sent carries: itself when bare, the body of its
// FINS/TCP header when it has one; nothing when that header is not a passing frame's.
std::optional<std::span<const std::uint8_t>> FinsPartOf(std::span<const std::uint8_t> frame);

}  // namespace nx::omron::fins_eth
