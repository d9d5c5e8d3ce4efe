// The "dynamic ASCII format table" format: a number of digits and a format character that
// stands for a signed power of ten, from the device profile's format table.
#pragma once

#include <span>

#include "platform/win/types.h"
#include "tools/txnedit/model/data_format.h"

namespace nx::txndrv {

// The table's characters and digits: false without a table, items or a matching character.
bool DecodeDynamicTable(const txn::CTxnDataFormat& format, std::span<const BYTE> field, double& value,
                        std::span<char> area);
// The value as the table's digits and the character of the first item of its sign whose
// exponent lets the most digits (of at most `decimals` decimals, option 1) be written.
bool EncodeDynamicTable(const txn::CTxnDataFormat& format, double value, std::span<BYTE> out, std::span<char> area);

}  // namespace nx::txndrv
