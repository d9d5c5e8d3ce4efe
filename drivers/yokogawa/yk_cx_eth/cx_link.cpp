/*
 * Clears a link's memory at two depths: the whole device data except both loop tables, or just
 * identity, channel and loop ranges and current loop numbers.
 */
#include "drivers/yokogawa/yk_cx_eth/cx_link.h"

#include <utility>

namespace nx::yokogawa::yk_cx_eth {

void CxLinkParts::ForgetConnection() {
  DeviceData fresh;
  // Both loop tables are moved out first, since replacing data would destroy them.
  fresh.loops = std::move(data.loops);
  fresh.externalLoops = std::move(data.externalLoops);
  data = std::move(fresh);
  lastData.reset();
  lastCommandReply.clear();
  rereadLoop = -1;
}

void CxLinkParts::ResetState() {
  state.fetch_or(recorder::kAfterReset);
  data.family = -1;
  data.userLevel = -1;
  data.hostName.clear();
  data.hostNameKnown = false;
  data.serialNumber.clear();
  data.serialKnown = false;
  data.measuring = data.math = data.internal = data.external = {};
  for (LoopRecord& loop : data.loops) loop.spNumber = loop.pidNumber = -1;
  lastData.reset();
  lastCommandReply.clear();
  rereadLoop = -1;
}

}  // namespace nx::yokogawa::yk_cx_eth
