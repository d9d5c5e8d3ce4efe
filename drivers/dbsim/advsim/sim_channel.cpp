/*
 * Drives one channel: a tick makes outstanding tags, then passes ready requests to the shared
 * registry. A request the registry cannot queue goes to RefuseRequest, so it still gets an answer.
 * The destructor releases the channel at the same registry.
 */
#include "drivers/dbsim/advsim/sim_channel.h"

#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag_database_container.h"
#include "drivers/dbsim/advsim/refused_request.h"
#include "drivers/dbsim/advsim/request_dispatch.h"
#include "drivers/dbsim/advsim/sim_access.h"
#include "drivers/dbsim/advsim/sim_device_prop.h"
#include "drivers/dbsim/advsim/table_tags.h"
#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/sql_names.h"
#include "drivers/dbsim/odbc_common/strings.h"
#include "drivers/dbsim/odbc_common/wide_text.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::advsim {
CSimChannel::~CSimChannel() { SimAccessManager().ReleaseChannel(m_channel); }

void CSimChannel::Tick(DWORD) {
  GenerateTags();
  // A null from FwGetNextRequest ends the round early; otherwise it stops after 257 requests.
  DispatchRequests([this] { return FwGetNextRequest(m_context, 0); },
                   [](CScanTag& record) { return SimAccessManager().QueueRequest(&record); }, RefuseRequest);
}

void CSimChannel::GenerateTags() {
  m_generations.Tick<CSimDeviceProp>(
      *m_channel, [](CDevice& device, CSimDeviceProp& prop, nx::odbc_common::COdbcChannelProp& channelProp,
                     CTagDatabaseContainer& tags) {
        // Another access method has no table to read, so it makes no tags.
        if (prop.GetAccessMethod() != CSimDeviceProp::kTableAccess) return true;
        // The login comes from the channel's settings, the table name from the device's.
        return GenerateTableTags(channelProp.GetSettings(), nx::odbc_common::WideText(prop.GetTableName()),
                                 nx::odbc_common::IsMySqlDevice(&device), tags);
      });
}

}  // namespace nx::advsim
