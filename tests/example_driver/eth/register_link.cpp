#include "tests/example_driver/eth/register_link.h"

namespace nx::example {

kit::LinkRules RegisterLinkParts::Rules(bool udp) {
  kit::LinkRules rules = udp ? kit::DatagramRules() : kit::LinkRules{};
  rules.receiveCapacity = kMaxFrame;
  rules.maxBadReplies = 0;
  return rules;
}

}  // namespace nx::example
