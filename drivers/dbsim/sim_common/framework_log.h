// Item state messages logged through the framework (FwLogMessage) from the driver's own
// string table.
#pragma once

#include "drivers/dbsim/sim_common/item_state_log.h"

namespace nx::dbsim {

class CFrameworkItemStateLog final : public ItemStateLog {
 public:
  void Log(UINT messageId, const CString& reason) override;
  void Log(UINT messageId) override;
};

}  // namespace nx::dbsim
