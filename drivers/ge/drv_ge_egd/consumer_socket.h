// The consumer socket of an EGD channel: one datagram node on port 18246 (shared with other
// channels through SO_REUSEADDR), bound to the channel's adapter or every address (every
// address too where it joins groups), a member of the groups 224.0.7.g its consumers name on
// the adapter, handing every datagram of at most a header and 1400
// bytes to the channel on the loop's thread (larger ones are dropped and receiving goes on).
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "drivers/kit/transport/datagram_node.h"
#include "drivers/kit/transport/event_loop.h"

namespace nx::ge::egd {

class ConsumerSocket final : private kit::DatagramReceiver {
 public:
  using Handler = std::function<void(std::span<const std::uint8_t> datagram)>;

  // `bindAddress` in host byte order (kAnyAddress: every adapter); `groupMask` bit g - 1 for
  // the group 224.0.7.g.
  ConsumerSocket(kit::EventLoop& loop, std::uint32_t bindAddress, std::uint32_t groupMask, Handler handler);
  ~ConsumerSocket();
  ConsumerSocket(const ConsumerSocket&) = delete;
  ConsumerSocket& operator=(const ConsumerSocket&) = delete;

  // Binds and joins the groups, logging what fails; false then (the socket is closed).
  bool Open();

 private:
  void OnDatagram(const net::Endpoint& from, std::span<const std::uint8_t> datagram) override;
  void LeaveGroups();

  kit::EventLoop& m_loop;
  const std::uint32_t m_bindAddress;
  const std::uint32_t m_groupMask;
  const Handler m_handler;
  kit::DatagramNode m_node;
  std::uint32_t m_joined = 0;
};

// "10.1.1.5" for an address in host byte order.
std::u16string HostAddressText(std::uint32_t address);

}  // namespace nx::ge::egd
