// Optional hooks around scan records. The framework carries a default of each that does
// nothing (and accepts the block); a driver that keeps its own data per block or per tag
// defines its own, which then takes the default's place.
#pragma once

class CScanTag;

// A read block was made from its first member: `block` is the block record, a copy of the
// member with the block flag set and offset and size 0. False keeps the member out of
// blocks: it is then read on its own.
bool drv_OnBlockCreated(CScanTag* block);
// The block record is about to be freed with its block.
void drv_OnBlockRelease(CScanTag* block);
// The record is about to be freed (removal, or its context's end), before the server tag
// is released and the values are cleared.
void drv_ReleaseTag(CScanTag* record);
