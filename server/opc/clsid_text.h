// A class ID as the registry and the settings show it: upper-case hexadecimal in braces,
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include <string>

#include "platform/com/guid.h"

namespace nx::opc {

std::u16string ClsidText(const CLSID& clsid);

}  // namespace nx::opc
