#include "drivers/kit/transport/protocol_link.h"

namespace nx::kit {
namespace {

template <class Client>
Link& Use(std::unique_ptr<Client>& client, EventLoop& loop, LinkOwner& owner, const Framer& framer, Matcher& matcher,
          const LinkRules& rules, bool changed) {
  if (!client) {
    client = std::make_unique<Client>(loop, owner, framer, matcher, rules);
  } else if (changed) {
    client->SetRules(rules);
  }
  return *client;
}

}  // namespace

ProtocolLink::ProtocolLink(EventLoop& loop, LinkOwner& owner, const Framer& framer, Matcher& matcher,
                           LinkSession* streamSession)
    : m_loop(loop), m_owner(owner), m_framer(framer), m_matcher(matcher), m_streamSession(streamSession) {}

ProtocolLink::~ProtocolLink() = default;

Link& ProtocolLink::For(bool udp, const LinkRules& rules) {
  const bool changed =
      m_connectTimeoutMs != rules.connectTimeoutMs || m_interRequestDelayMs != rules.interRequestDelayMs;
  m_connectTimeoutMs = rules.connectTimeoutMs;
  m_interRequestDelayMs = rules.interRequestDelayMs;
  if (udp) {
    if (m_tcp) m_tcp->CloseSoon();
    return Use(m_udp, m_loop, m_owner, m_framer, m_matcher, rules, changed);
  }
  if (m_udp) m_udp->CloseSoon();
  const bool made = m_tcp == nullptr;
  Link& stream = Use(m_tcp, m_loop, m_owner, m_framer, m_matcher, rules, changed);
  // Before its first request.
  if (made) stream.SetSession(m_streamSession);
  return stream;
}

void ProtocolLink::CloseSoon() {
  if (m_udp) m_udp->CloseSoon();
  if (m_tcp) m_tcp->CloseSoon();
}

void ProtocolLink::Close() {
  if (m_udp) m_udp->Close();
  if (m_tcp) m_tcp->Close();
}

}  // namespace nx::kit
