/*
 * Works through one channel's tick: pending tag generations first, then the requests the framework
 * has ready. The generation callback turns a device's access method into the matching generator
 * call. Requests go to the shared access manager, and one it does not take is finished here, so
 * that it does not stay open.
 */
#include "drivers/dbsim/odbclink/odbc_channel.h"

#include <string>
#include <thread>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag_database_container.h"
#include "drivers/dbsim/odbc_common/access_manager.h"
#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/device_prop.h"
#include "drivers/dbsim/odbc_common/sql_names.h"
#include "drivers/dbsim/odbc_common/strings.h"
#include "drivers/dbsim/odbc_common/tag_generation.h"
#include "drivers/dbsim/odbc_common/wide_text.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::odbclink {
COdbcChannel::~COdbcChannel() { nx::odbc_common::AccessManager().ReleaseChannel(m_channel); }

void COdbcChannel::Tick(DWORD) {
  // Generation and dispatch share the tick, so time spent in the generation step delays the
  // channel's requests.
  GenerateTags();
  DispatchRequests();
}

void COdbcChannel::GenerateTags() {
  using nx::odbc_common::COdbcDeviceProp;
  m_generations.Tick<COdbcDeviceProp>(*m_channel, [](CDevice& device, COdbcDeviceProp& prop,
                                                     nx::odbc_common::COdbcChannelProp& channelProp,
                                                     CTagDatabaseContainer& tags) {
    const nx::odbc_common::GenerationSource source{channelProp.GetSettings(), nx::odbc_common::IsMySqlDevice(&device),
                                                   prop.GetWriteAccess()};
    const std::u16string table = nx::odbc_common::WideText(prop.GetTable());
    switch (prop.GetAccessMethod()) {
      case nx::odbc_common::kFixedTable: {
        int maxRecords = 0;
        std::vector<CString> columns;
        // The third output is not needed for generating, hence the null pointer.
        prop.GetFixedTableOptions(&maxRecords, &columns, nullptr);
        // With nothing chosen the result is true although no tag was added, unlike the generators,
        // which are true only with at least one tag. For example, 0 records and three columns end
        // here without connecting.
        if (maxRecords <= 0 || columns.empty()) return true;
        return nx::odbc_common::GenerateFixedTable(source, table, maxRecords, columns, tags);
      }
      case nx::odbc_common::kDynamicTable:
        return nx::odbc_common::GenerateDynamicTable(source, table, tags);
      case nx::odbc_common::kQuery:
        return nx::odbc_common::GenerateQuery(source, nx::odbc_common::WideText(prop.GetQuery()), tags);
      case nx::odbc_common::kStoredProcedure:
        return nx::odbc_common::GenerateStoredProcedure(source, nx::odbc_common::WideText(prop.GetProcedure()), tags);
      // An access method outside the four cases generates nothing and counts as failed.
      default:
        return false;
    }
  });
}

void COdbcChannel::DispatchRequests() {
  int handed = 0;
  // Runs until the framework has no request left, including those that become ready during the
  // loop.
  while (CScanTag* record = FwGetNextRequest(m_context, 0)) {
    // A refused request has already been taken from the framework, so it must be ended here: a
    // write by completing it, a read by invalidating its tag.
    if (!nx::odbc_common::AccessManager().QueueRequest(record)) {
      if (record->flags.writeRequest) {
        FwCompleteWrite(record, false, true, kOwnWriteHandles, false);
      } else {
        FwTagInvalidate(record, nullptr, nullptr);
      }
    }
    // The count is raised before the comparison, so the 257th request handed over in a row brings
    // the first yield; counting then starts again at 0.
    if (++handed > kRequestsBeforeYield) {
      std::this_thread::yield();
      handed = 0;
    }
  }
}

}  // namespace nx::odbclink
