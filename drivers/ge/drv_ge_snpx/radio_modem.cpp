#include "drivers/ge/drv_ge_snpx/radio_modem.h"

#include <algorithm>

#include "drivers/vallib_3/services.h"

namespace nx::ge {
namespace {

std::uint32_t NotNegative(const WCHAR* name) {
  return static_cast<std::uint32_t>(std::max(0, static_cast<std::int32_t>(FwReadRegistryDword(name, 0))));
}

}  // namespace

SnpxRadioModem ReadSnpxRadioModem() {
  return {.on = FwReadRegistryDword(u"UsingRadioModem", 0) != 0,
          .breakMs = NotNegative(u"LongBreakDuration"),
          .afterBreakMs = NotNegative(u"T4"),
          .broadcastDelayMs = NotNegative(u"SNPX_BroadcastDelay")};
}

}  // namespace nx::ge
