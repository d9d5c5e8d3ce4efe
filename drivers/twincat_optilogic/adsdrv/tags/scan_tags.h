// The ADS fields of a tag the server adds: its address checked with its data type, then the
// scanned symbol name, indices and string length stored for the cycles to resolve.
#pragma once

#include "common/values/datatype.h"

class CScanTag;

namespace nx::adsdrv {

// False refuses the tag: an address the check refuses is logged with 2003, a name copy that
// cannot be allocated with 6002.
bool SetUpScanTag(CScanTag& record, int model, DATATYPE defaultType);
// Frees what SetUpScanTag allocated.
void ReleaseScanTag(CScanTag& record);

}  // namespace nx::adsdrv
