/*
 * Passes item state messages on to FwLogMessage by their id, with the reason text when given.
 */
#include "drivers/dbsim/sim_common/framework_log.h"

#include "drivers/vallib_3/services.h"

namespace nx::dbsim {

void CFrameworkItemStateLog::Log(UINT messageId, const CString& reason) {
  FwLogMessage(messageId, static_cast<const WCHAR*>(reason));
}

void CFrameworkItemStateLog::Log(UINT messageId) { FwLogMessage(messageId); }

}  // namespace nx::dbsim
