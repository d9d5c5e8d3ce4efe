// A Logix tag's value on its scan tag record: what the conversions (cip_values.h) need of the
// record, the CIP type its replies carry (kept by its array block for a block member or block
// request), its value decoded from its data slot, reply data stored into its slots, and the
// one message of a decode failure's episode.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/ab_pccc/cipnet/tags/cip_values.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::cipnet {

CipTagShape ShapeOf(const CScanTag& tag);

// Stored in the tag's array block while it has one (nothing when the block is gone), else in
// the tag's area.
void SetTagCipType(CScanTag& tag, std::uint8_t code);
// 0 while no reply has told, and for a tag whose block is gone.
std::uint8_t GetTagCipType(const CScanTag& tag);

// The tag's value from its 8-byte data slot (FwGetTagData) by its CIP type. No slot: flag
// kTagBadMemory; a CIP type without a decoder, or one the tag's data type refuses: flag
// kTagIllegalType; both false, the value unchanged.
bool DecodeByCipType(CScanTag& tag, const BYTE* slot);
// Reply elements of the CIP type into the tag's 8-byte slots, one element at the start of
// each, as many as both hold; a type of no known width stores nothing. False without slots.
bool StoreRawByCipType(const CScanTag& tag, BYTE* slots, std::span<const std::uint8_t> data, std::uint8_t cipType);

// Logs what a failed decode marked, once per error episode: 2554 for missing data (the mark
// is cleared), else 2555 for a refused data type.
void ReportBadTagMemory(CScanTag& tag);

}  // namespace nx::cipnet
