// A device's UDP link (link.h) on a channel's event loop: a socket of its own, connected to
// the device so that only the device's datagrams reach it, input drained before each request
// (unless the rules keep it), each datagram one frame (Link::TakeDatagram): stale ones are
// skipped, a bad one fails the try, one that answers the request but holds more or less than
// its frame fails it without counting as bad, and one larger than the receive capacity is bad.
// Where the rules say so, a datagram holds several frames, each judged in turn, or the
// datagrams are pieces of a byte stream, kept until the framer finds a frame in them (up to
// the receive capacity).
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/kit/transport/link.h"

namespace nx::kit {

// The datagram client's rules by default: input drained before every request.
LinkRules DatagramRules();

class DatagramClient final : public Link {
 public:
  DatagramClient(EventLoop& loop, LinkOwner& owner, const Framer& framer, Matcher& matcher,
                 const LinkRules& rules = DatagramRules());
  ~DatagramClient();

 private:
  void OnReady(bool readable, bool writable) override;
  void OnOpened() override;
  void SendNow() override;
  bool OpenForPeriodic() override;

  std::vector<std::uint8_t> m_datagram;
};

}  // namespace nx::kit
