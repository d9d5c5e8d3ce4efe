// The option the two FX drivers share, read from the driver's registry key at its start: a
// write that is done also goes into its tag's block data at once, so a read of the block shows
// it before the block is polled again ("UpdateMemMapOnWriteComplete").
#pragma once

#include "drivers/kit/settings/registry_switch.h"

namespace nx::mitsubishi {

struct FxWriteOptions {
  bool updateMemMapOnWriteComplete = false;
};

inline FxWriteOptions ReadFxWriteOptions() {
  return {.updateMemMapOnWriteComplete = kit::RegistrySwitch(u"UpdateMemMapOnWriteComplete", 0)};
}

}  // namespace nx::mitsubishi
