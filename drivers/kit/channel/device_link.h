// The link of one device on a link channel (link_channel.h): a datagram (UDP) or a stream (TCP)
// client, as each request asks, on the channel's event loop with the driver's framer and
// matcher; every frame sent and received is copied to the channel's diagnostics and a failed
// bind is logged with the driver's message (ChannelLinkOwner).
//
// What is the driver's comes as `Parts`, made once per link:
//   struct Parts {
//     SomeFramer framer;                              // cuts the replies
//     SomeMatcher matcher;                            // judges them against the request
//     static constexpr BindFailedMessage kBindFailed; // the driver's message for a failed bind
//     static LinkRules Rules(bool udp);               // the rules but the connect time-out
//   };
// Parts may keep more of the link's own (a sequence count); DeviceLink::Parts() reaches it. A
// `session` in Parts (a kit::LinkSession) is the stream client's, set up after each connect.
//
// A `bool Conceals(std::span<const std::uint8_t> frame)` in Parts keeps the frames it holds for
// out of the channel's diagnostics (ChannelLinkOwner::ConcealSent); it runs on the loop.
//
// A `void Adjust(LinkRules&) const` in Parts tunes the rules of each request (a device's own
// inter-request delay); a change takes effect with the next request.
//
// A change of the connect time-out takes effect at the next connect; with `kClosesOnNewTimeOut`
// in Parts (true) it also closes the link now, so that the next request connects with it.
//
// Threads: For and CloseSoon never wait; Close waits for the loop (never under a lock the
// handlers take).
#pragma once

#include <utility>

#include "drivers/kit/transport/channel_link_owner.h"
#include "drivers/kit/transport/protocol_link.h"

namespace nx::kit {

template <typename Parts>
concept DeviceLinkParts = requires(Parts& parts, bool udp) {
  { parts.framer } -> std::convertible_to<const Framer&>;
  { parts.matcher } -> std::convertible_to<Matcher&>;
  { Parts::kBindFailed } -> std::convertible_to<BindFailedMessage>;
  { Parts::Rules(udp) } -> std::convertible_to<LinkRules>;
};

template <DeviceLinkParts LinkParts>
class DeviceLink final {
 public:
  DeviceLink(EventLoop& loop, CChannel* channel, LinkHandlers handlers)
      : m_owner(channel, LinkParts::kBindFailed, std::move(handlers)),
        m_link(loop, m_owner, m_parts.framer, m_parts.matcher, SessionOf(m_parts)) {
    if constexpr (requires(std::span<const std::uint8_t> frame) {
                    { m_parts.Conceals(frame) } -> std::convertible_to<bool>;
                  }) {
      m_owner.ConcealSent([this](std::span<const std::uint8_t> frame) { return m_parts.Conceals(frame); });
    }
  }
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  // The client of the kind, with the connect time-out.
  Link& For(bool udp, DWORD connectTimeoutMs) {
    if constexpr (ClosesOnNewTimeOut()) {
      if (m_connectTimeoutMs != 0 && m_connectTimeoutMs != connectTimeoutMs) m_link.CloseSoon();
    }
    m_connectTimeoutMs = connectTimeoutMs;
    LinkRules rules = LinkParts::Rules(udp);
    rules.connectTimeoutMs = connectTimeoutMs;
    if constexpr (requires(const LinkParts& parts, LinkRules& tuned) { parts.Adjust(tuned); }) {
      m_parts.Adjust(rules);
    }
    return m_link.For(udp, rules);
  }
  LinkParts& Parts() { return m_parts; }
  void CloseSoon() { m_link.CloseSoon(); }
  void Close() { m_link.Close(); }

 private:
  static LinkSession* SessionOf(LinkParts& parts) {
    if constexpr (requires {
                    { parts.session } -> std::convertible_to<LinkSession&>;
                  }) {
      return &parts.session;
    } else {
      return nullptr;
    }
  }
  static constexpr bool ClosesOnNewTimeOut() {
    if constexpr (requires { LinkParts::kClosesOnNewTimeOut; }) {
      return LinkParts::kClosesOnNewTimeOut;
    } else {
      return false;
    }
  }

  ChannelLinkOwner m_owner;
  LinkParts m_parts;
  ProtocolLink m_link;
  DWORD m_connectTimeoutMs = 0;
};

}  // namespace nx::kit
