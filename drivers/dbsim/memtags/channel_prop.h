// The memory-based driver's channel property: the simulator's item persistence property
// under the record name "MemBasedDriverChannelProp", with the default file
// "MemoryDriverState.dat".
#pragma once

#include "drivers/dbsim/sim_common/channel_prop.h"

namespace nx::memtags {

class CMemBasedChannelProp final : public nx::dbsim::CItemPersistenceProp {
 public:
  static constexpr const WCHAR* kRecordName = u"MemBasedDriverChannelProp";
  static constexpr const WCHAR* kDefaultFileName = u"MemoryDriverState.dat";

  CMemBasedChannelProp(CTableObj* owner, const CString& defaultFile)
      : CItemPersistenceProp(owner, kRecordName, defaultFile) {}
};

}  // namespace nx::memtags
