// The OPC result codes that have a text of their own in the program's resource file, and the
// string number of each.
#pragma once

#include <optional>

#include "platform/win/types.h"

namespace nx::opc {

// The resource string of an OPC code (76 codes in all); none for every other code.
std::optional<UINT> ErrorStringId(HRESULT code);

}  // namespace nx::opc
