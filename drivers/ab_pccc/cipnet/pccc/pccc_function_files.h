// The function files of a MicroLogix whose device writes them as blocks (the device's
// BlockWriteFunctionFiles setting): a write of a clock element that was never read goes as a
// read of the clock first, and only the clock-set element "_SET" written true sends the clock,
// in one block write of the pending image over the data as last read.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/ab_pccc/cipnet/pccc/pccc_requests.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_area.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_write_image.h"

namespace nx::cipnet {

// Whether the tag is the clock-set element "_SET".
bool IsClockSet(const PcccTagArea& area);

// Whether a write of the tag must read its function file first: a clock element of a MicroLogix
// model, the option on, the value never read and no read before the write under way.
bool NeedsFunctionFileRead(const PcccTagArea& area, bool blockWriteFunctionFiles);

// The write of a clock tag with the option on: "_SET" written true sends the clock's block
// write; any other write goes as a bare carrier, without a PCCC command.
PcccCommand BuildClockWrite(const pccc::PcccTableAddress& address, bool value, const PcccWriteImage& image,
                            std::span<const std::uint8_t> lastRead, std::uint16_t tns);

}  // namespace nx::cipnet
