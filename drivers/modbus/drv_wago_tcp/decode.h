// Tag values of the WAGO driver from register or coil data as it came off the wire.
#pragma once

#include <cstdint>
#include <span>

class CScanTag;

namespace nx::wago {

// The record's value from `data`, which starts at its register, or at the byte that holds its
// coil as bit `coilBit`: coils and register bits as Booleans, "H"/"L" tags as a byte of their
// register, scaled temperatures as tenths of a signed register, the other register types in
// the tag's word order. False for types the driver does not read or data too short.
bool DecodeWagoValue(CScanTag& record, std::span<const std::uint8_t> data, unsigned coilBit);

}  // namespace nx::wago
