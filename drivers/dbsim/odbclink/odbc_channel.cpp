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
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::odbclink {
namespace {

constexpr int kGenerationGrowStep = 64;

}  // namespace

COdbcChannel::~COdbcChannel() { nx::odbc_common::AccessManager().ReleaseChannel(m_channel); }

void COdbcChannel::Tick(DWORD) {
  GenerateTags();
  DispatchRequests();
}

void COdbcChannel::GenerateTags() {
  auto* channelProp = dynamic_cast<nx::odbc_common::COdbcChannelProp*>(m_channel->GetCustomProp());
  if (channelProp == nullptr || channelProp->GetPendingGenerations() <= 0) return;
  for (int index = 0; CDevice* device = m_channel->GetDevice(index); ++index) {
    auto* prop = dynamic_cast<nx::odbc_common::COdbcDeviceProp*>(device->GetCustomProp());
    if (prop == nullptr || !prop->IsGenerationPending()) continue;
    FwLogMessage(nx::odbc_common::strings::kGenerationStarted, device->GetName());
    const nx::odbc_common::GenerationSource source{channelProp->GetSettings(), nx::odbc_common::IsMySqlDevice(device),
                                                   prop->GetWriteAccess()};
    CTagDatabaseContainer container(kGenerationGrowStep);
    container.SetDevice(device);
    const std::u16string table = nx::odbc_common::WideText(prop->GetTable());
    bool generated = true;
    switch (prop->GetAccessMethod()) {
      case nx::odbc_common::kFixedTable: {
        int maxRecords = 0;
        std::vector<CString> columns;
        prop->GetFixedTableOptions(&maxRecords, &columns, nullptr);
        if (maxRecords > 0 && !columns.empty())
          generated = nx::odbc_common::GenerateFixedTable(source, table, maxRecords, columns, container);
        break;
      }
      case nx::odbc_common::kDynamicTable:
        generated = nx::odbc_common::GenerateDynamicTable(source, table, container);
        break;
      case nx::odbc_common::kQuery:
        generated = nx::odbc_common::GenerateQuery(source, nx::odbc_common::WideText(prop->GetQuery()), container);
        break;
      case nx::odbc_common::kStoredProcedure:
        generated = nx::odbc_common::GenerateStoredProcedure(source, nx::odbc_common::WideText(prop->GetProcedure()),
                                                             container);
        break;
      default:
        generated = false;
        break;
    }
    if (!generated) {
      FwLogMessage(nx::odbc_common::strings::kGenerationFailed, device->GetName());
    } else if (container.GetCount() > 0) {
      FwAddGeneratedTags(m_context, &container);
    }
    prop->SetGenerationPending(false);
    channelProp->EndGeneration();
  }
}

void COdbcChannel::DispatchRequests() {
  int handed = 0;
  while (CScanTag* record = FwGetNextRequest(m_context, 0)) {
    if (!nx::odbc_common::AccessManager().QueueRequest(record)) {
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

}  // namespace nx::odbclink
