#include "drivers/yokogawa/yk_mw_eth/channel.h"

#include <utility>

#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/mfc/cstring.h"

namespace nx::yokogawa::yk_mw_eth {

CMwChannel::CMwChannel(kit::ChannelSlot slot)
    : ChannelObject(std::move(slot)), m_generation(kit::HandToServer(Context()), CString()) {}

void CMwChannel::Tick(DWORD /*elapsedMs*/) {
  m_generation.Poll();
  if (m_generateFor != nullptr && !m_generation.Busy()) {
    m_generation.Run(std::exchange(m_generateFor, nullptr), [](CTagDatabaseContainer&) { return false; });
  }
  while (CScanTag* record = FwGetNextRequest(Context(), 0)) {
    if (record->flags.writeRequest) {
      kit::FailRequest(record);
    } else {
      FwReadFailed(record, false, true);
    }
  }
}

}  // namespace nx::yokogawa::yk_mw_eth
