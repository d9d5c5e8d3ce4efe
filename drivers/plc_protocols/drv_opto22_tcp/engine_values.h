// What a strategy-object tag asks of the control engine and what comes back: its reference in a
// batch read and the bytes it counts against the batch, the write command of its value, and its
// value from its object's data in a batch reply.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "drivers/plc_protocols/drv_opto22_tcp/addresses.h"

class CScanTag;
class CVariantValue;

namespace nx::opto22 {

std::string BatchReferenceOf(const OptoAddress& address);
// The bytes a tag counts against a batch's 1024: a string all of them.
std::uint32_t BatchBytesOf(const OptoAddress& address);

// The write of the record's value; nothing for a form no command writes (a bit of a 64-bit
// integer).
std::optional<std::string> WriteCommandOf(const CScanTag& record, const OptoAddress& address);

// The value from the object's data; false when the data have another form than the tag's.
bool DecodeObject(const OptoAddress& address, int dataType, std::span<const std::uint8_t> data, CVariantValue& value);

}  // namespace nx::opto22
