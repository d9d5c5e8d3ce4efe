// One produced exchange of an EGD channel: a datagram node of its own (port of the system's
// choice; for a group, TTL 1 and the channel's adapter as the multicast interface) that sends
// the exchange's packet at once and then every `ProducerInterval`, taking the destination, the
// interval and the image anew from the device's configuration for every packet, on the
// channel's loop. A producer whose index the configuration no longer has logs 2506 and stops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "drivers/kit/transport/datagram_node.h"
#include "drivers/kit/transport/event_loop.h"

namespace nx::ge::egd {

class CEgdDeviceProp;

class ProducerSocket {
 public:
  // `adapter` in host byte order (kAnyAddress: the default adapter); `producerId` the address
  // the packets name, in network byte order.
  ProducerSocket(kit::EventLoop& loop, CEgdDeviceProp& prop, std::size_t index, bool multicast, std::uint32_t adapter,
                 std::uint32_t producerId);
  // Stops the sends before the socket and the configuration may go.
  ~ProducerSocket();
  ProducerSocket(const ProducerSocket&) = delete;
  ProducerSocket& operator=(const ProducerSocket&) = delete;

  // Binds (a unicast producer only to a chosen adapter), logs what fails (false then) and
  // starts the sends.
  bool Open(const WCHAR* adapterName);

 private:
  void Send();

  kit::EventLoop& m_loop;
  CEgdDeviceProp& m_prop;
  const std::size_t m_index;
  const bool m_multicast;
  const std::uint32_t m_adapter;
  const std::uint32_t m_producerId;
  kit::DatagramNode m_node;
  std::unique_ptr<kit::LoopTimer> m_timer;  // created, armed and destroyed on the loop
  std::uint16_t m_requestId = 0;
};

}  // namespace nx::ge::egd
