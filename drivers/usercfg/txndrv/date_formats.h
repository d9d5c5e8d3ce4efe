// Dates and times as fields of binary bytes, optionally coded once or twice as hexadecimal
// text: month/day/year, day/month/year, the time of day, and date and time together.
#pragma once

#include <span>

#include "platform/win/time.h"
#include "platform/win/types.h"
#include "tools/txnedit/model/data_format.h"

namespace nx::txndrv {

bool IsDateTimeFormat(DWORD code);

// Fills `time` from `localNow`, then with the fields the format carries; false for a format
// other than 53 to 58 or a field shorter than the format's bytes.
bool DecodeDateTime(const txn::CTxnDataFormat& format, std::span<const BYTE> field, const SYSTEMTIME& localNow,
                    SYSTEMTIME& time, std::span<BYTE> area);
// The count of bytes written, 0 for a format other than 53 to 58 or bytes that do not fit.
std::size_t EncodeDateTime(const txn::CTxnDataFormat& format, const SYSTEMTIME& time, std::span<BYTE> out);

}  // namespace nx::txndrv
