/*
 * Copies a link's frames to the channel's diagnostics and logs its failed binds, and copies
 * nothing when the channel is null.
 */
#include "drivers/kit/transport/channel_link_owner.h"

#include "common/contract/channel.h"
#include "drivers/vallib_3/services.h"

namespace nx::kit {
namespace {

// A missing channel or name becomes an empty text, so the log message still gets a string
// argument.
const WCHAR* AdapterName(CChannel* channel) {
  const WCHAR* name = channel != nullptr ? channel->GetNetworkAdapterInfo(nullptr) : nullptr;
  return name != nullptr ? name : u"";
}

}  // namespace

void CopySentFrame(CChannel* channel, std::span<const std::uint8_t> frame) {
  if (channel != nullptr) channel->OnTxFrame(frame.data(), static_cast<DWORD>(frame.size()));
}

void CopyReceivedFrame(CChannel* channel, std::span<const std::uint8_t> frame) {
  if (channel != nullptr) channel->OnRxFrame(frame.data(), static_cast<DWORD>(frame.size()));
}

void LogBindFailed(CChannel* channel, UINT message) { FwLogMessage(message, AdapterName(channel)); }

void LogBindFailed(CChannel* channel, UINT message, int error) { FwLogMessage(message, AdapterName(channel), error); }

void ChannelLinkOwner::OnBindError(int error) {
  if (m_bindFailed.showsError) {
    LogBindFailed(m_channel, m_bindFailed.id, error);
  } else {
    LogBindFailed(m_channel, m_bindFailed.id);
  }
}

void ChannelLinkOwner::OnTxFrame(std::span<const std::uint8_t> frame) {
  // The predicate is empty until ConcealSent sets it, and calling an empty std::function throws,
  // hence the first test. Only the diagnostic copy is replaced, by a text of fixed length that
  // does not show how long the frame was.
  if (m_conceals && m_conceals(frame)) {
    const auto* concealed = reinterpret_cast<const std::uint8_t*>(kConcealedFrame.data());
    CopySentFrame(m_channel, {concealed, kConcealedFrame.size()});
    return;
  }
  CopySentFrame(m_channel, frame);
}

}  // namespace nx::kit
