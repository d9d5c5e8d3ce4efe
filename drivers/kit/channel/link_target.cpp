#include "drivers/kit/channel/link_target.h"

#include <algorithm>

#include "common/contract/channel.h"
#include "common/contract/device.h"

namespace nx::kit {
namespace {

constexpr DWORD kMsPerSecond = 1000;

}  // namespace

std::uint32_t ChannelAdapter(CChannel* channel) {
  DWORD adapter = 0;
  if (channel != nullptr) channel->GetNetworkAdapterInfo(&adapter);
  return adapter == 0 ? kNoAdapter : adapter;
}

LinkTarget LinkTargetOf(CChannel* channel, CDevice& device, net::Endpoint remote) {
  return {.peer = {.remote = remote, .adapter = ChannelAdapter(channel)},
          .timeoutMs = static_cast<DWORD>(std::max(device.GetRequestTimeout(), 1)),
          .connectTimeoutMs = static_cast<DWORD>(std::max(device.GetConnectTimeout(), 1)) * kMsPerSecond};
}

}  // namespace nx::kit
