// The driver-wide options of the GE Ethernet driver, read once from the driver's registry key
// when the driver starts and kept until it stops.
#pragma once

#include <functional>

#include "platform/win/types.h"

namespace nx::ge::srtp {

// Reads one REG_DWORD of the driver's key, the default when it is missing (FwReadRegistryDword).
using RegistryDwordReader = std::function<DWORD(const WCHAR* name, DWORD defaultValue)>;

struct DriverOptions {
  // "UseNewPDU": 1 (the default) the newer request layout, 0 the older one; any other stored
  // value counts as 1.
  DWORD useNewPdu = 1;
};

DriverOptions ReadDriverOptions(const RegistryDwordReader& read);

}  // namespace nx::ge::srtp
