// The weather driver's own locks, outermost first: the device pollers' table, a poller's feed
// table, a feed's finish lock and its item lock. A tag's registration takes them under the
// framework's scan tag table, so they lie in the drivers' late band; nothing is called under
// them that takes a lock of a lower level (a server record, a settings record, a socket).
#pragma once

#include "platform/sync/lock_order.h"

namespace nx::weather {

inline constexpr auto kPollerTableLock = nx::sync::LockLevel::kDriverTagRegistry;  // 800
inline constexpr auto kPollerFeedsLock = static_cast<nx::sync::LockLevel>(802);
inline constexpr auto kFeedFinishLock = static_cast<nx::sync::LockLevel>(804);
inline constexpr auto kFeedItemLock = static_cast<nx::sync::LockLevel>(806);

}  // namespace nx::weather
