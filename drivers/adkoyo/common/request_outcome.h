// How the DirectLOGIC drivers' engines end a read: a tag on its own takes its value from the
// reply, a block or array its bytes. Block members, writes done and failed requests end through the kit
// (drivers/kit/blocks/request_outcome.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class CScanTag;

namespace nx::adkoyo {

// A tag read on its own: neither a block nor an array (a value that would cross its block's end).
bool IsOwnValueRead(const CScanTag& record);

// The value of such a tag from its reply (`data`: the value's first byte), and the read complete;
// failed when the data does not hold it.
void CompleteOwnValueRead(CScanTag* record, std::span<const std::uint8_t> data);

// A read's reply data from the first byte asked for, and the read complete: a tag read on its
// own takes its value, a block or array its bytes (BCD arrays converted), as many as its data
// holds (`blockBufferBytes` for a block). False, with nothing done, when the record has no data.
bool CompleteDeviceRead(CScanTag* record, std::span<const std::uint8_t> data, std::size_t blockBufferBytes);

}  // namespace nx::adkoyo
