#include "drivers/usercfg/txndrv/dynamic_table_format.h"

#include <cmath>
#include <cstring>

#include "drivers/usercfg/txndrv/ascii_numbers.h"
#include "drivers/usercfg/txndrv/decimal_digits.h"
#include "tools/txnedit/model/format_table.h"

namespace nx::txndrv {
namespace {

const txn::CTxnFormatItem* ItemAt(const txn::CTxnFormatTable& table, int index) {
  return static_cast<const txn::CTxnFormatItem*>(table.GetAt(index));
}

}  // namespace

bool DecodeDynamicTable(const txn::CTxnDataFormat& format, std::span<const BYTE> field, double& value,
                        std::span<char> area) {
  const txn::CTxnFormatTable* table = format.GetFormatTable();
  if (table == nullptr) return false;
  const std::size_t digits = table->GetDataCharacterCount();
  if (digits == 0 || field.size() < digits + 1) return false;
  const bool characterFirst = table->GetFormatCharacterPosition() != 0;
  const BYTE character = characterFirst ? field[0] : field[digits];
  const double number = ParseAsciiInteger(field.subspan(characterFirst ? 1 : 0, digits), area);
  for (int i = 0; i < table->GetCount(); ++i) {
    const txn::CTxnFormatItem* item = ItemAt(*table, i);
    if (item->GetFormatCharacter() != character) continue;
    value = number * std::pow(10.0, item->GetMultiplierExponent());
    if (item->GetMultiplierSign() != 0) value = -value;
    return true;
  }
  return false;
}

bool EncodeDynamicTable(const txn::CTxnDataFormat& format, double value, std::span<BYTE> out, std::span<char> area) {
  const txn::CTxnFormatTable* table = format.GetFormatTable();
  if (table == nullptr) return false;
  const int n = table->GetDataCharacterCount();
  if (n == 0 || out.size() < static_cast<std::size_t>(n) + 1) return false;
  const int decimals = format.GetOption(1) > 0 ? format.GetOption(1) : 0;
  DecimalDigits d = SignificantDigits(value, n, area);
  if (!d.valid) return false;
  int count = d.decimalPoint + decimals;
  if (count < 1) {
    count = decimals;
    std::memset(area.data(), '0', static_cast<std::size_t>(n));
    d.decimalPoint = 0;
  }
  if (count > n) count = n;
  int exponent = d.decimalPoint - count;
  const txn::CTxnFormatItem* found = nullptr;
  for (; count > 0 && found == nullptr; --count, ++exponent) {
    for (int i = 0; i < table->GetCount() && found == nullptr; ++i) {
      const txn::CTxnFormatItem* item = ItemAt(*table, i);
      if ((item->GetMultiplierSign() != 0) == d.negative && item->GetMultiplierExponent() == exponent) found = item;
    }
    if (found != nullptr) break;
  }
  if (found == nullptr) return false;
  std::memset(out.data(), '0', static_cast<std::size_t>(n) + 1);
  const bool characterFirst = table->GetFormatCharacterPosition() != 0;
  const std::size_t end = characterFirst ? static_cast<std::size_t>(n) + 1 : static_cast<std::size_t>(n);
  std::memcpy(out.data() + end - static_cast<std::size_t>(count), area.data(), static_cast<std::size_t>(count));
  out[characterFirst ? 0 : static_cast<std::size_t>(n)] = found->GetFormatCharacter();
  return true;
}

}  // namespace nx::txndrv
