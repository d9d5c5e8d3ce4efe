// The decoding conversions on any field: the first bytes choose the format code, its data
// length, its eight options and the signed flag, the rest is the field. No format may crash,
// read past the field or hang; the dynamic table format reads a table of two items.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "drivers/usercfg/txndrv/value_converter.h"
#include "tools/txnedit/model/format_table.h"

namespace {

constexpr std::size_t kHeader = 4 + 8;

nx::txn::CTxnFormatTable& Table() {
  static nx::txn::CTxnFormatTable* table = [] {
    auto* made = new nx::txn::CTxnFormatTable;
    made->SetDataCharacterCount(4);
    made->SetFormatCharacterPosition(0);
    for (const auto& [character, exponent] : {std::pair<BYTE, LONG>{'A', -2}, {'B', 0}}) {
      auto* item = new nx::txn::CTxnFormatItem;
      item->SetFormatCharacter(character);
      item->SetMultiplier(0, exponent);
      made->AddItem(item);
    }
    return made;
  }();
  return *table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeader) return 0;
  nx::txn::CTxnDataFormat format;
  format.SetFormat(data[0] % 72);
  format.SetDataLength(static_cast<DWORD>(data[1] | (data[2] & 0x1F) << 8));
  for (int i = 0; i < 8; ++i) format.SetOption(i, static_cast<std::int8_t>(data[4 + i]));
  format.SetFormatTable(&Table());
  const bool isSigned = (data[3] & 1) != 0;
  // The field in a block of its own size, so that any read past it is caught.
  const std::vector<BYTE> field(data + kHeader, data + size);
  static nx::txndrv::TxnValueConverter converter;
  double value = 0;
  converter.DecodeNumber(value, isSigned, field, format);
  const SYSTEMTIME now{2026, 12, 1, 28, 12, 0, 0, 0};
  SYSTEMTIME time{};
  converter.DecodeDateTime(field, format, now, time);
  return 0;
}
