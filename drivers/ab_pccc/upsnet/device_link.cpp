#include "drivers/ab_pccc/upsnet/device_link.h"

namespace nx::upsnet {

kit::LinkRules UpsLinkParts::Rules(bool udp) {
  kit::LinkRules rules = udp ? kit::DatagramRules() : kit::LinkRules{};
  rules.receiveCapacity = kMessageCapacity;
  rules.drainBeforeSend = true;
  rules.maxBadReplies = 0;
  rules.keepAlive = false;
  return rules;
}

}  // namespace nx::upsnet
