// The channel's side of the real-time clock of a MicroLogix whose device writes function files
// as blocks (its BlockWriteFunctionFiles setting): a write of a clock element lands in its
// block's pending image and completes without traffic, after a read of the clock when its value
// was never read; "_SET" written false completes at once, written true sends the clock in one
// block write of the pending image over the clock as last read, after which the image is
// cleared whatever the outcome. Called under the channel's lock.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/ab_pccc/cipnet/channel/tag_completion.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_requests.h"
#include "drivers/protocols/pccc/file_table.h"

class CScanTag;

namespace nx::cipnet {

// Whether the tag's writes follow these rules: a clock element of a MicroLogix with the option on.
bool WritesClockAsBlock(const CScanTag& tag, bool blockWriteFunctionFiles);

// A write taken from the framework, or one whose read before it just ended: true when it was
// completed here; otherwise it goes on the queue (a write that must read the clock first is a
// read by then).
bool ServeClockWrite(CScanTag& tag, bool blockWriteFunctionFiles, const TagReports& reports);

// The clock's read before a write: its bytes into the block's data; false when it has none.
bool StoreClockRead(CScanTag& tag, std::span<const std::uint8_t> data);

// The block write of "_SET" written true; empty bytes when the block or its image is gone.
PcccCommand BuildClockSetWrite(CScanTag& tag, const pccc::PcccTableAddress& address, std::uint16_t tns);

// After the block write of "_SET", sent or not: the pending image is cleared and the element
// reads 1.
void EndClockSet(CScanTag& tag, const TagReports& reports);

}  // namespace nx::cipnet
