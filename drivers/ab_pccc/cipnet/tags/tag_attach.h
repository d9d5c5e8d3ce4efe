// A Logix tag taken into the driver and let go again: its address parsed for its device, its
// scan tag record and driver area filled, its array block joined and, for a "<string>.DATA/n"
// tag, its companion ".LEN" tag made; and at its release all of that undone.
#pragma once

class CScanTag;

namespace nx::cipnet {

// drv_ParseTagAddress: false refuses the tag (message 2003 for a bad address, 2535 when memory
// runs out). Tags of devices of the data-table models are refused without a message.
bool AttachLogixTag(CScanTag& record);
// drv_ReleaseTag: leaves the tag's block, frees what it owns (its companion too) and clears
// its area, so that a second release does nothing.
void ReleaseLogixTag(CScanTag& record);

}  // namespace nx::cipnet
