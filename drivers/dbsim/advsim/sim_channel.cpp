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
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::advsim {
namespace {

constexpr int kGenerationGrowStep = 64;

}  // namespace

CSimChannel::~CSimChannel() { SimAccessManager().ReleaseChannel(m_channel); }

void CSimChannel::Tick(DWORD) {
  GenerateTags();
  DispatchRequests([this] { return FwGetNextRequest(m_context, 0); },
                   [](CScanTag& record) { return SimAccessManager().QueueRequest(&record); }, RefuseRequest);
}

void CSimChannel::GenerateTags() {
  auto* channelProp = dynamic_cast<nx::odbc_common::COdbcChannelProp*>(m_channel->GetCustomProp());
  if (channelProp == nullptr || channelProp->GetPendingGenerations() <= 0) return;
  for (int index = 0; CDevice* device = m_channel->GetDevice(index); ++index) {
    auto* prop = dynamic_cast<CSimDeviceProp*>(device->GetCustomProp());
    if (prop == nullptr || !prop->IsGenerationPending()) continue;
    FwLogMessage(nx::odbc_common::strings::kGenerationStarted, device->GetName());
    if (prop->GetAccessMethod() == CSimDeviceProp::kTableAccess) {
      CTagDatabaseContainer container(kGenerationGrowStep);
      container.SetDevice(device);
      if (GenerateTableTags(channelProp->GetSettings(), nx::odbc_common::WideText(prop->GetTableName()),
                            nx::odbc_common::IsMySqlDevice(device), container)) {
        FwAddGeneratedTags(m_context, &container);
      } else {
        FwLogMessage(nx::odbc_common::strings::kGenerationFailed, device->GetName());
      }
    }
    prop->SetGenerationPending(false);
    channelProp->EndGeneration();
  }
}

}  // namespace nx::advsim
