// Which variant types a value or an array element may have, and their sizes.
#pragma once

#include "platform/com/vartype.h"

namespace nx::com {

// Bytes of one array element of type `vt`, or 0 when arrays of it are not supported.
ULONG ArrayElementSize(VARTYPE vt);

// Whether a VARIANT may carry the type code `vt`, flags included.
bool IsValidVarType(VARTYPE vt);

}  // namespace nx::com
