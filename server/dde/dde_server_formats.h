// The two clipboard formats of the DDE server besides CF_TEXT, registered once per process.
#pragma once

#include "platform/win/types.h"

namespace nx::dde {

UINT XlTableFormat();  // "XlTable"
UINT PackedFormat();   // "PackedDDE v1.0"

}  // namespace nx::dde
