// The settings object the server keeps with each channel of the PPI driver: the Master ID,
// the station address the driver takes on the network (0-126). It changes only while the
// channel is not in use.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::s7ppi {

inline constexpr std::int32_t kMaxStation = 126;

struct PpiChannelSettings {
  std::int32_t masterId = 0;
};

class CPpiChannelProp final : public kit::SchemaProp<PpiChannelSettings> {
 public:
  static constexpr WORD kVersion = 0;

  // The defaults; with `source`, its Master ID.
  CPpiChannelProp(CTableObj* owner, CPpiChannelProp* source);
};

// The channel's settings, the defaults when it has no settings object of this driver.
PpiChannelSettings ChannelSettingsOf(CCustomProp* prop);

}  // namespace nx::s7ppi
