// The timestamps a Read or a monitored item asks for: whether the choice is valid, and a
// value stripped of those not asked for.
#pragma once

#include "plugins/uabridge/encoding/ua_structures.h"

namespace nx::ua {

inline bool ValidTimestamps(TimestampsToReturn timestamps) {
  return timestamps >= TimestampsToReturn::Source && timestamps <= TimestampsToReturn::Neither;
}

inline void StripTimestamps(DataValue& value, TimestampsToReturn timestamps) {
  if (timestamps == TimestampsToReturn::Server || timestamps == TimestampsToReturn::Neither)
    value.sourceTimestamp.reset();
  if (timestamps == TimestampsToReturn::Source || timestamps == TimestampsToReturn::Neither)
    value.serverTimestamp.reset();
}

}  // namespace nx::ua
