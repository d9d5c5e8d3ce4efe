// The messages of a failed record: what failed (the connection, the association, a read of so
// many bytes at an address, a write to an address) and why (the failure class and its codes).
#pragma once

#include "drivers/siemens/drv_s7_tcp/s7_connection.h"

class CScanTag;

namespace nx::s7tcp {

void LogJobFailure(CScanTag& record, const EntryOutcome& outcome, FailedStep step, bool netLink);

}  // namespace nx::s7tcp
