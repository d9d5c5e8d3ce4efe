#include "drivers/dbsim/odbclink/odbc_channel.h"

#include <thread>

#include "drivers/dbsim/odbc_common/access_manager.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace odbclink {

COdbcChannel::~COdbcChannel() { odbc::AccessManager().ReleaseChannel(m_channel); }

void COdbcChannel::Tick(DWORD) { DispatchRequests(); }

void COdbcChannel::DispatchRequests() {
  int handed = 0;
  while (CScanTag* record = FwGetNextRequest(m_context, 0)) {
    if (!odbc::AccessManager().QueueRequest(record)) {
      if (record->flags.writeRequest) {
        FwCompleteWrite(record, false, true, kOwnWriteHandles, false);
      } else {
        FwTagInvalidate(record, nullptr, nullptr);
      }
    }
    if (++handed > kRequestsBeforeYield) {
      std::this_thread::yield();
      handed = 0;
    }
  }
}

}  // namespace odbclink
