/*
 * Supplies the framing check and the link rules for a device's datagrams.
 */
#include "drivers/twincat_optilogic/optidrv/opti_link.h"

#include "drivers/kit/transport/datagram_client.h"
#include "drivers/vallib_3/services.h"

namespace nx::optilogic {
namespace {

constexpr DWORD kDelayAfterConnectDefault = 0;

}  // namespace

kit::Framer::Result OptiDatagramLength(std::span<const std::uint8_t> bytes) {
  // A short datagram is bad at once, since the next one would not continue it.
  if (bytes.size() < protocols::opti::kHeaderBytes) return {.status = kit::Framer::Status::Bad, .length = 0};
  return {.status = kit::Framer::Status::Frame, .length = bytes.size()};
}

kit::LinkRules OptiLinkParts::Rules(bool) {
  kit::LinkRules rules = kit::DatagramRules();
  rules.receiveCapacity = protocols::opti::kFrameCapacity;
  // The link stays open between attempts; the channel's OnSpent closes it when they are used up.
  rules.closeOnTimeOut = false;
  rules.pauseAfterConnectMs = FwReadRegistryDword(u"DelayAfterConnect", kDelayAfterConnectDefault);
  return rules;
}

}  // namespace nx::optilogic
