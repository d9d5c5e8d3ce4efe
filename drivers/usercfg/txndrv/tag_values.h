// A tag's value in the bytes of a frame field, by the tag's data type and the field's format:
// the numbers through the converter with the signedness and width of the type, dates through
// the calendar, texts through the string formats.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "platform/win/types.h"
#include "tools/txnedit/model/data_format.h"

class CVariantValue;

namespace nx::txndrv {

class TxnValueConverter;

// False for a data type outside String..Date or a field the format cannot decode.
bool DecodeTagValue(TxnValueConverter& converter, DWORD dataType, std::span<const BYTE> field,
                    txn::CTxnDataFormat& format, CVariantValue& value);
// The field's bytes at the start of `out`; `length` how many. False as DecodeTagValue, or
// when the value cannot be coded in the format or does not fit.
bool EncodeTagValue(TxnValueConverter& converter, DWORD dataType, const CVariantValue& value,
                    txn::CTxnDataFormat& format, std::span<BYTE> out, std::size_t& length);
// The formats that write their bytes as hexadecimal characters.
bool IsAsciiHexFormat(DWORD code);
// The text of a field of the string formats 22, 36, 59, 60, 61, 65 and 66; false for another
// format or a field that is not text of its format.
bool DecodeString(std::span<const BYTE> field, DWORD code, std::u16string& text);

}  // namespace nx::txndrv
