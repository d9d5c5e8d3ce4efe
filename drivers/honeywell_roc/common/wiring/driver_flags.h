// The flag bits of both ROC drivers' information blocks: modem lines, device settings (in XML
// too), timing, tag generation, the idle port kept open, the encapsulation's idle connect,
// devices without an ID to edit, and the framework's automatic demotion.
#pragma once

#include "common/contract/driver_info.h"

namespace nx::roc::wiring {

inline constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagDeviceProperties | kDriverFlagTiming |
                                      kDriverFlagAutoTagGeneration | kDriverFlagKeepIdlePortOpen |
                                      kDriverFlagAutoDemotion | kDriverFlagDevicePropertiesXml |
                                      kDriverFlagEncapsulationIdleConnect | kDriverFlagNoDeviceId;
static_assert(kDriverFlags == 0x9C0D09);

}  // namespace nx::roc::wiring
