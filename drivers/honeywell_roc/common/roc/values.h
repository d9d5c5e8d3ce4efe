// ROC parameter bytes and tag values, little-endian throughout: what a tag reads from its bytes
// in a block (a bit of a byte, numbers, text, a Float that is no normal number read as 0, a Date
// counted in seconds from 1970, the ROC clock's six bytes) and the bytes a write of a value
// sends.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/honeywell_roc/common/roc/tag_fields.h"

class CVariantValue;

namespace nx::roc {

using Bytes = std::vector<std::uint8_t>;

// Whether the tag is the ROC clock (point type 12, parameter 8: second, minute, hour, day, month
// and the year's two digits from 2000), where the driver has that clock.
bool IsRocClock(const RocTagFields& fields, bool deviceHasRocClock);

// Stores the value of the tag's bytes (`bytes` from its first byte on) into `value`; false when
// there are too few bytes.
bool DecodeParameter(const RocTagFields& fields, DATATYPE type, std::span<const std::uint8_t> bytes, bool rocClock,
                     CVariantValue& value);

// The bytes a write of `value` sends; `current` is the byte last read of a bit's parameter.
// Nothing when the value cannot be sent (a date outside the clock's years, a BCD beyond 9999,
// a type the parameter cannot take).
std::optional<Bytes> EncodeParameter(const RocTagFields& fields, DATATYPE type, const CVariantValue& value,
                                     bool rocClock, std::uint8_t current = 0);

// The bytes a write of the tag takes in a batch (without its point type, logical number and
// parameter): text its size, the ROC clock 6, a 3-byte reference 3; 0 for a type no write
// carries.
int WriteValueBytes(const RocTagFields& fields, DATATYPE type, bool rocClock);

}  // namespace nx::roc
