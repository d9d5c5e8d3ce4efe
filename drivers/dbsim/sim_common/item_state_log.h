// Where the item state loads and saves report: the driver logs through the framework, tests
// record. Each message is one of the driver's string IDs, with the reason text for the
// messages that take one.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::dbsim {

class ItemStateLog {
 public:
  virtual ~ItemStateLog() = default;
  virtual void Log(UINT messageId, const CString& reason) = 0;
  virtual void Log(UINT messageId) = 0;
};

}  // namespace nx::dbsim
