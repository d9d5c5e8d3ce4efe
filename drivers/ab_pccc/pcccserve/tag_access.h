// The driver's tags over the data table: a tag's value read from its words and a written value
// stored into them. 32-bit values keep their high half in the lower word; BCD values are
// converted; a float whose exponent bits are all 1 or all 0 reads as 0.
#pragma once

#include "drivers/ab_pccc/pcccserve/data_table.h"
#include "drivers/ab_pccc/pcccserve/plc2_address.h"

class CScanTag;

namespace nx::pcccserve {

// The record's value (single tags) or data area (arrays) from the table, under its read lock.
void ReadTag(DataTable& table, CScanTag& record, const Plc2Address& address);
// The record's write value into the table, under its write lock; false when the value does not
// fit the tag (an array of another size).
bool WriteTag(DataTable& table, const CScanTag& record, const Plc2Address& address);

}  // namespace nx::pcccserve
