// A device's link whose transport is one of its settings: a datagram (UDP) or a stream (TCP)
// client on the channel's loop, each made on its first use with the driver's owner, framer and
// matcher. Asking for one kind closes the other; a change of the connect time-out replaces the
// client's rules (taking effect at its next connect). A session given at construction is the
// stream client's (set up after each of its connects); the datagram client has none.
//
//   kit::ProtocolLink link(loop, owner, framer, matcher);
//   link.For(settings.udp, rules).Request(peer, frame, timeoutMs);
//
// Threads: For and CloseSoon never wait; Close waits for the loop (never under a lock the
// owner's hooks take).
#pragma once

#include <memory>

#include "drivers/kit/transport/datagram_client.h"
#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/stream_client.h"

namespace nx::kit {

class ProtocolLink {
 public:
  ProtocolLink(EventLoop& loop, LinkOwner& owner, const Framer& framer, Matcher& matcher,
               LinkSession* streamSession = nullptr);
  ~ProtocolLink();
  ProtocolLink(const ProtocolLink&) = delete;
  ProtocolLink& operator=(const ProtocolLink&) = delete;

  // The client of the kind, with `rules` when it is made or its connect time-out changed.
  Link& For(bool udp, const LinkRules& rules);
  void CloseSoon();
  void Close();

 private:
  EventLoop& m_loop;
  LinkOwner& m_owner;
  const Framer& m_framer;
  Matcher& m_matcher;
  LinkSession* const m_streamSession;
  DWORD m_connectTimeoutMs = 0;
  DWORD m_interRequestDelayMs = 0;
  std::unique_ptr<DatagramClient> m_udp;
  std::unique_ptr<StreamClient> m_tcp;
};

}  // namespace nx::kit
