// What a memory-map tag asks of the I/O unit and what comes back: the read of a tag or of its
// block, the write of a value in the form its item takes (a word, an on or off address, a clear
// mask, an on/off mask pair, a scratch-pad string record), and the values decoded from a read's
// bytes (most significant byte first).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "drivers/plc_protocols/drv_opto22_tcp/addresses.h"
#include "drivers/protocols/optommp/packets.h"

class CScanTag;
class CVariantValue;

namespace nx::opto22 {

// The read of the record: its block (from the block's first member) or the tag on its own.
protocols::optommp::Request ReadRequestOf(const CScanTag& record, const OptoAddress& address);
// The write of the record's value; nothing when the item takes no write of that value.
std::optional<protocols::optommp::Request> WriteRequestOf(const CScanTag& record, const OptoAddress& address);

// A value read on its own (a tag or an array) from the read's data.
bool DecodeOwnRead(const OptoAddress& address, int dataType, std::span<const std::uint8_t> data, CVariantValue& value);
// A block member's value from its bytes in the block.
bool DecodeBlockMember(const OptoAddress& address, int dataType, std::span<const std::uint8_t> data,
                       CVariantValue& value);

}  // namespace nx::opto22
