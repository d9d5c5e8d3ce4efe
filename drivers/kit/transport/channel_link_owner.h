// What a device's link on a driver's channel tells the framework: every frame sent and every
// chunk or datagram received is copied to the channel's diagnostics, and a failed bind to the
// channel's adapter is logged with the driver's message, the adapter's name its first argument
// (and, for messages that show it, the system's error code its second). The channel may be
// null (a driver under test without one); nothing is copied or named then.
//
// `ChannelLinkOwner` is the whole owner of a link whose replies and failures go to the
// driver's handlers; owners that judge replies themselves use the functions.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "drivers/kit/transport/link.h"
#include "platform/win/types.h"

class CChannel;

namespace nx::kit {

void CopySentFrame(CChannel* channel, std::span<const std::uint8_t> frame);
void CopyReceivedFrame(CChannel* channel, std::span<const std::uint8_t> frame);
void LogBindFailed(CChannel* channel, UINT message);
void LogBindFailed(CChannel* channel, UINT message, int error);

// Where a link's outcomes go, on the loop's thread; none for a link that is only watched (a
// synchronous link hands its outcomes back to its caller).
struct LinkHandlers {
  std::function<void(std::span<const std::uint8_t> frame)> reply;
  std::function<void(LinkFailure why)> failure;
};

// The driver's bind-failed message, and whether it shows the system's error code.
struct BindFailedMessage {
  UINT id = 0;
  bool showsError = false;
};

class ChannelLinkOwner final : public LinkOwner {
 public:
  ChannelLinkOwner(CChannel* channel, BindFailedMessage bindFailed, LinkHandlers handlers)
      : m_channel(channel), m_bindFailed(bindFailed), m_handlers(std::move(handlers)) {}

  void OnReply(std::span<const std::uint8_t> frame) override {
    if (m_handlers.reply) m_handlers.reply(frame);
  }
  void OnNoReply(LinkFailure why) override {
    if (m_handlers.failure) m_handlers.failure(why);
  }
  void OnTxFrame(std::span<const std::uint8_t> frame) override;
  // Sent frames for which `conceals` holds reach the diagnostics as kConcealedFrame (a log-in's
  // password); on the loop's thread.
  void ConcealSent(std::function<bool(std::span<const std::uint8_t> frame)> conceals) {
    m_conceals = std::move(conceals);
  }
  static constexpr std::string_view kConcealedFrame = "********\r\n";
  void OnRxFrame(std::span<const std::uint8_t> frame) override { CopyReceivedFrame(m_channel, frame); }
  void OnBindError(int error) override;

 private:
  CChannel* const m_channel;
  const BindFailedMessage m_bindFailed;
  const LinkHandlers m_handlers;
  std::function<bool(std::span<const std::uint8_t> frame)> m_conceals;
};

}  // namespace nx::kit
