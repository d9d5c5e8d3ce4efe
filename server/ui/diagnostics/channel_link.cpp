#include "server/ui/diagnostics/channel_link.h"

#include "common/contract/channel.h"
#include "platform/sync/scoped_lock.h"

namespace nx::diagnostics {

std::optional<ChannelCounters> ChannelLink::ReadCounters() {
  nx::sync::ScopedLock lock(*this);
  if (m_channel == nullptr) return std::nullopt;
  return ChannelCounters{m_channel->GetTx(),         m_channel->GetRx(),         m_channel->GetReads(true),
                         m_channel->GetReads(false), m_channel->GetWrites(true), m_channel->GetWrites(false)};
}

CChannel* ChannelLink::Channel() {
  nx::sync::ScopedLock lock(*this);
  return m_channel;
}

void ChannelLink::Cut() {
  nx::sync::ScopedLock lock(*this);
  m_channel = nullptr;
}

}  // namespace nx::diagnostics
