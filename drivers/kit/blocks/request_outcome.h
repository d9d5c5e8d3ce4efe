// How a request ends without a reply of its own: a block member served from its block's last
// read, and a request that failed.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

class CScanTag;

namespace nx::kit {

// A member read with its block: its value (`decode` fills it from the block data) while the
// block's last read was good, else the tag is invalidated.
void ServeBlockMember(CScanTag* record, const std::function<void(CScanTag* record)>& decode);

// A write the device carried out: what the tag's data holds of the value now (`written`, cut to
// the tag's size) goes into it, and the write is reported done. Nothing goes into an array's data,
// which is its own value.
void CompleteWriteWith(CScanTag* record, std::span<const std::uint8_t> written);

// The request failed: a write is reported failed (message 2012), a read fails with the device's
// error. Null: nothing to end.
void FailRequest(CScanTag* record);

}  // namespace nx::kit
