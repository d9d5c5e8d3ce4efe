// The settings object the server keeps with each channel of the Ethernet PCCC driver. It holds
// no setting: it marks the channel's record in the project file with its name (version 1
// records carry one more 32-bit value, read and dropped).
#pragma once

#include "drivers/kit/settings/schema_prop.h"

namespace nx::pcccnet {

struct EthChannelSettings {};

class CAbEthChannelProp final : public kit::SchemaProp<EthChannelSettings> {
 public:
  static constexpr WORD kVersion = 2;
  static constexpr const WCHAR* kRecordName = u"ABEthernet_Channel_Prop";

  CAbEthChannelProp(CTableObj* owner, CAbEthChannelProp* source);
};

}  // namespace nx::pcccnet
