#include "drivers/ab_pccc/upsnet/device_link.h"

#include "drivers/ab_pccc/upsnet/strings.h"
#include "drivers/ab_pccc/upsnet/ups_codec.h"

namespace nx::upsnet {
namespace {

kit::LinkRules RulesFor(bool udp, DWORD connectTimeoutMs) {
  kit::LinkRules rules = udp ? kit::DatagramRules() : kit::LinkRules{};
  rules.connectTimeoutMs = connectTimeoutMs;
  rules.receiveCapacity = kMessageCapacity;
  rules.drainBeforeSend = true;
  rules.maxBadReplies = 0;
  rules.keepAlive = false;
  return rules;
}

}  // namespace

DeviceLink::DeviceLink(kit::EventLoop& loop, CChannel* channel, kit::LinkHandlers handlers)
    : m_owner(channel, {.id = strings::kBindFailed, .showsError = true}, std::move(handlers)),
      m_framer(kit::BerFrameLength, kMessageCapacity),
      m_matcher(ReadRequestId),
      m_link(loop, m_owner, m_framer, m_matcher) {}

DeviceLink::~DeviceLink() = default;

kit::Link& DeviceLink::For(bool udp, DWORD connectTimeoutMs) {
  return m_link.For(udp, RulesFor(udp, connectTimeoutMs));
}

void DeviceLink::CloseSoon() { m_link.CloseSoon(); }

void DeviceLink::Close() { m_link.Close(); }

}  // namespace nx::upsnet
