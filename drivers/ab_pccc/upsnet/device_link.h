// The link of one UPS device on its channel's event loop: a UDP or a TCP client by the device's
// Protocol, replies cut by their BER length (at most 4096 octets; a longer one is dropped
// whole) and matched by their request ID (the answer to the request before is dropped, any
// other fails the try). Outcomes go to the channel's handlers on the loop's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "drivers/kit/transport/channel_link_owner.h"
#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/length_framers.h"
#include "drivers/kit/transport/protocol_link.h"

class CChannel;

namespace nx::upsnet {

class DeviceLink final {
 public:
  DeviceLink(kit::EventLoop& loop, CChannel* channel, kit::LinkHandlers handlers);
  ~DeviceLink();
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  // The client of the protocol, with the device's connect time-out; the other one is closed.
  kit::Link& For(bool udp, DWORD connectTimeoutMs);
  // Closes both clients without waiting.
  void CloseSoon();
  // Closes both clients, waiting for the loop: never under a lock the handlers take.
  void Close();

 private:
  kit::ChannelLinkOwner m_owner;
  const kit::LengthCallbackFramer m_framer;
  kit::NumberMatcher m_matcher;
  kit::ProtocolLink m_link;
};

}  // namespace nx::upsnet
