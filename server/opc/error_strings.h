// The OPC result codes that have a text of their own in the program's resource file, and the
// string number of each; the system's texts of the common COM results.
#pragma once

#include <optional>
#include <string>

#include "platform/win/types.h"

namespace nx::opc {

// The resource string of an OPC code (76 codes in all); none for every other code.
std::optional<UINT> ErrorStringId(HRESULT code);

// The text the system's message table gives the code: this system's table holds S_OK, E_FAIL,
// E_INVALIDARG and E_OUTOFMEMORY; none for any other code.
std::optional<std::u16string> SystemMessageText(HRESULT code);

}  // namespace nx::opc
