// The OPC DA 1.0 data stream of one data change, in global memory as the advise sinks receive
// it: the group header, one item header per entry (with the item's last update time when
// `withTime`), then each entry's value image at the offset its header names. The stream is
// sized from the same value images it is written from.
#pragma once

#include <vector>

#include "platform/com/hglobal.h"
#include "server/opc/groups/change_set.h"

namespace nx::opc {

// Null when the memory cannot be allocated.
HGLOBAL BuildDataStream(const ChangeSet& changes, OPCHANDLE clientGroup, DWORD transactionId, bool withTime);

// The OPC DA 1.0 write-complete stream: the write group header and one item header per
// outcome, in the given order. Null when the memory cannot be allocated.
HGLOBAL BuildWriteStream(const std::vector<OPCITEMHEADERWRITE>& outcomes, OPCHANDLE clientGroup, DWORD transactionId);

}  // namespace nx::opc
