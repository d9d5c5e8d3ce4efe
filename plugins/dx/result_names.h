// The names of the result codes that the OPC DX configuration interface reports and the
// status documents print.
#pragma once

#include "platform/win/types.h"

namespace nx::dx {

// The code's name ("E_PERSIST_FAILED"); an empty text for a code that has none.
const WCHAR* ResultName(HRESULT code);

}  // namespace nx::dx
