// The controllers' Modbus requests and values: the read of a block, array or string, the
// write of a tag's value, and a value decoded from its data. Registers travel high byte
// first; 32-bit values keep their high word first unless the device says first word low,
// and a 32-bit counter is one four-byte register, high word first whatever the setting.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "drivers/protocols/modbus/pdu.h"

class CScanTag;

namespace nx::virel {

// The read of the record, with its span and expected data bytes prepared in its fields.
// Nothing when no read fits.
std::optional<modbus::Request> BuildVirelRead(CScanTag& record);

// The write of the record's write value; `currentRegister` is what a register holds now, for
// a bit written through its register. Nothing when the value does not go on the wire.
std::optional<modbus::Request> BuildVirelWrite(CScanTag& record, std::uint16_t currentRegister);

// The record's value from `data` (from its register on, or the byte of its coil as bit
// `coilBit`): false when the data is too short or the type is none of the family's.
bool DecodeVirelValue(CScanTag& record, std::span<const std::uint8_t> data, unsigned coilBit);

// A write-only tag that the device took shows what was written (a string: as it went).
void ShowWrittenValue(CScanTag& record);

}  // namespace nx::virel
