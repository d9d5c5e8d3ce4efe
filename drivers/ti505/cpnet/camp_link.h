// One 505 Ethernet device's link on its channel's event loop: a UDP or a TCP client by the
// device's Protocol, replies cut at their "]" (at most 2048 characters) and matched by their
// sequence digit (the link's send count modulo 10) and, in a plain good reply, the request's
// code and address words; any other reply fails the try. Input waiting before a request is
// dropped, and a time-out closes the connection. Outcomes go to the channel's handlers on the
// loop's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "drivers/kit/transport/channel_link_owner.h"
#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/protocol_link.h"

class CChannel;

namespace nx::ti505 {

inline constexpr std::size_t kMaxCampFrame = 2048;

// What answers a CAMP request: its sequence digit and, when the module reports success to a
// plain read or write, the same two address words.
class CampMatcher final : public kit::Matcher {
 public:
  void OnRequest(std::span<const std::uint8_t> request) override;
  Verdict Judge(std::span<const std::uint8_t> frame) override;

 private:
  std::vector<std::uint8_t> m_request;
};

class CampLink final {
 public:
  CampLink(kit::EventLoop& loop, CChannel* channel, kit::LinkHandlers handlers);
  ~CampLink();
  CampLink(const CampLink&) = delete;
  CampLink& operator=(const CampLink&) = delete;

  // The client of the protocol with the connect time-out; the other one is closed, and so is
  // the connection when the time-out changed.
  kit::Link& For(bool udp, DWORD connectTimeoutMs);
  // The running count of requests sent, the next one counted.
  std::uint32_t NextSequence() { return m_sent++; }
  void CloseSoon();
  // Waits for the loop: never under a lock the handlers take.
  void Close();

 private:
  kit::ChannelLinkOwner m_owner;
  const kit::TerminatorFramer m_framer;
  CampMatcher m_matcher;
  kit::ProtocolLink m_link;
  DWORD m_connectTimeoutMs = 0;
  std::uint32_t m_sent = 0;
};

}  // namespace nx::ti505
