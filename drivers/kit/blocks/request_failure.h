// How a serial driver ends a request the device left unanswered (its attempts used): a write
// completes as failed with its failure logged (2012), a read fails with the device in error.
#pragma once

class CScanTag;

namespace nx::kit {

// Null: nothing to end.
void FailRequest(CScanTag* record);

}  // namespace nx::kit
