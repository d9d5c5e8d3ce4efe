// How the DirectLOGIC drivers' serial engines end a request: a tag read with its block takes its
// value from the block's last read (or goes bad with it), a tag read on its own takes it from
// the reply, and a failed request ends as a failed write (message 2012) or a failed read (the
// device's error).
#pragma once

#include <cstdint>
#include <functional>
#include <span>

class CScanTag;

namespace nx::adkoyo {

// `decode` fills the record's value from its data.
void ServeFromBlock(CScanTag* record, const std::function<void(CScanTag* record)>& decode);

// A tag read on its own: neither a block nor an array (a value that would cross its block's end).
bool IsOwnValueRead(const CScanTag& record);

// The value of such a tag from its reply (`data`: the value's first byte), and the read complete;
// failed when the data does not hold it.
void CompleteOwnValueRead(CScanTag* record, std::span<const std::uint8_t> data);

// Null: nothing to end.
void FailRequest(CScanTag* record);

}  // namespace nx::adkoyo
