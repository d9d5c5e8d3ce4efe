#include "drivers/ab_pccc/upsnet/device_link.h"

#include "common/contract/channel.h"
#include "drivers/ab_pccc/upsnet/strings.h"
#include "drivers/ab_pccc/upsnet/ups_codec.h"
#include "drivers/vallib_3/services.h"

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

DeviceLink::DeviceLink(kit::EventLoop& loop, CChannel* channel, LinkHandlers handlers)
    : m_loop(loop),
      m_channel(channel),
      m_handlers(std::move(handlers)),
      m_framer(kit::BerFrameLength, kMessageCapacity),
      m_matcher(ReadRequestId) {}

DeviceLink::~DeviceLink() = default;

kit::Link& DeviceLink::For(bool udp, DWORD connectTimeoutMs) {
  const kit::LinkRules rules = RulesFor(udp, connectTimeoutMs);
  if (udp) {
    if (m_tcp) m_tcp->CloseSoon();
    if (!m_udp) {
      m_udp = std::make_unique<kit::DatagramClient>(m_loop, Owner(), m_framer, m_matcher, rules);
    } else if (m_rules.connectTimeoutMs != connectTimeoutMs) {
      m_udp->SetRules(rules);
    }
    m_rules = rules;
    return *m_udp;
  }
  if (m_udp) m_udp->CloseSoon();
  if (!m_tcp) {
    m_tcp = std::make_unique<kit::StreamClient>(m_loop, Owner(), m_framer, m_matcher, rules);
  } else if (m_rules.connectTimeoutMs != connectTimeoutMs) {
    m_tcp->SetRules(rules);
  }
  m_rules = rules;
  return *m_tcp;
}

void DeviceLink::CloseSoon() {
  if (m_udp) m_udp->CloseSoon();
  if (m_tcp) m_tcp->CloseSoon();
}

void DeviceLink::Close() {
  if (m_udp) m_udp->Close();
  if (m_tcp) m_tcp->Close();
}

void DeviceLink::OnTxFrame(std::span<const std::uint8_t> frame) {
  if (m_channel != nullptr) m_channel->OnTxFrame(frame.data(), static_cast<DWORD>(frame.size()));
}

void DeviceLink::OnRxFrame(std::span<const std::uint8_t> frame) {
  if (m_channel != nullptr) m_channel->OnRxFrame(frame.data(), static_cast<DWORD>(frame.size()));
}

// The adapter's name is asked for only here.
void DeviceLink::OnBindError(int error) {
  const WCHAR* name = m_channel != nullptr ? m_channel->GetNetworkAdapterInfo(nullptr) : nullptr;
  FwLogMessage(strings::kBindFailed, name != nullptr ? name : u"", error);
}

}  // namespace nx::upsnet
