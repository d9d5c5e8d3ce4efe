// Where the item state loads and saves report: the driver logs through the framework, tests
// record. Each message is one of the driver's string IDs, with the reason text for the
// messages that take one.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace sim {

// "Could not load item state data. Reason: %s"
inline constexpr UINT kLoadFailedMessage = 2502;
// "Could not save item state data. Reason: %s"
inline constexpr UINT kSaveFailedMessage = 2503;
// The reason when a device for the file's records cannot be allocated.
inline constexpr UINT kNoDeviceReason = 2504;

class ItemStateLog {
 public:
  virtual ~ItemStateLog() = default;
  virtual void Log(UINT messageId, const CString& reason) = 0;
  virtual void Log(UINT messageId) = 0;
};

}  // namespace sim
