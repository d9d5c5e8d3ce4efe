// How the DirectLOGIC drivers' serial engines end a read of a tag on its own: its value from the
// reply. Block members, writes done and failed requests end through the kit
// (drivers/kit/blocks/request_outcome.h).
#pragma once

#include <cstdint>
#include <span>

class CScanTag;

namespace nx::adkoyo {

// A tag read on its own: neither a block nor an array (a value that would cross its block's end).
bool IsOwnValueRead(const CScanTag& record);

// The value of such a tag from its reply (`data`: the value's first byte), and the read complete;
// failed when the data does not hold it.
void CompleteOwnValueRead(CScanTag* record, std::span<const std::uint8_t> data);

}  // namespace nx::adkoyo
