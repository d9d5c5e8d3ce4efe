// A tag's text written as one of the string formats: 8-bit text, UTF-16 in either byte order,
// hexadecimal text, alternating bytes, hex digits packed in pairs, packed 6-bit text.
#pragma once

#include <span>
#include <string_view>

#include "platform/win/types.h"
#include "tools/txnedit/model/data_format.h"

namespace nx::txndrv {

// Formats 22, 36, 59, 60, 61, 65 and 66; false for any other, for a non-hex character of
// format 65, text packed 6-bit cannot hold or bytes that do not fit `out`. Of variable length
// (option 1 zero), sets the format's data length to what was written.
bool EncodeString(std::u16string_view text, txn::CTxnDataFormat& format, std::span<BYTE> out);

}  // namespace nx::txndrv
