/*
 * Sets the link's rules: the kit's datagram rules, with datagrams joined as a stream so that an
 * answer may span several.
 */
#include "drivers/omron_toyopuc_toshiba/tosh_eth/toshiba_link.h"

namespace nx::toshiba::eth {

kit::LinkRules ToshibaLinkParts::Rules(bool /*udp*/) {
  kit::LinkRules rules = kit::DatagramRules();
  rules.receiveCapacity = kMaxAnswer;
  rules.datagramFrames = kit::DatagramFrames::Stream;
  rules.maxBadReplies = 0;
  return rules;
}

}  // namespace nx::toshiba::eth
