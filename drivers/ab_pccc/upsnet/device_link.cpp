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
    : m_channel(channel),
      m_handlers(std::move(handlers)),
      m_framer(kit::BerFrameLength, kMessageCapacity),
      m_matcher(ReadRequestId),
      m_link(loop, Owner(), m_framer, m_matcher) {}

DeviceLink::~DeviceLink() = default;

kit::Link& DeviceLink::For(bool udp, DWORD connectTimeoutMs) {
  return m_link.For(udp, RulesFor(udp, connectTimeoutMs));
}

void DeviceLink::CloseSoon() { m_link.CloseSoon(); }

void DeviceLink::Close() { m_link.Close(); }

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
