// The format codes whose field has a fixed layout: binary integers, floats and BCD in their
// byte orders, single bits, hexadecimal and offset-nibble characters and the multi-bit field.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win/types.h"
#include "tools/txnedit/model/data_format.h"

namespace nx::txndrv {

// The format is one of those below (the multi-bit field, code 32, among them).
bool IsBinaryFormat(DWORD code);

// False for a field shorter than the format's bytes or a multi-bit field of another raw format
// than 0, 1, 2, 3, 4, 5 or 39.
bool DecodeBinary(const txn::CTxnDataFormat& format, bool isSigned, std::span<const BYTE> field, double& value);
// Writes the format's bytes; false when they do not fit `out` or as DecodeBinary.
bool EncodeBinary(const txn::CTxnDataFormat& format, bool isSigned, double value, std::span<BYTE> out);

// The double as a signed 32-bit integer, the fraction dropped; outside the range of one (and
// NaN) the processor's integer indefinite, 0x80000000. For the fields that carry a sign.
std::int32_t TruncateToInt32(double value);
// The double as the 32 bits of an unsigned field, the fraction dropped: 0 to 4294967295 as they
// decode, negative values down to -2147483648 in two's complement; outside both (and NaN)
// 0x80000000.
DWORD TruncateToDword(double value);

}  // namespace nx::txndrv
