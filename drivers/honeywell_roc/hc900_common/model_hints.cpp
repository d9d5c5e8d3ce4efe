/*
 * Builds hint texts for one register table, the bits first and then a range for each type passed
 * in, all through one formatting helper.
 */
#include "drivers/honeywell_roc/hc900_common/model_hints.h"

#include "common/contract/model_info.h"
#include "platform/mfc/cstring.h"

namespace nx::hc900 {

void AddRegisterHints(CModelInfo& info, WCHAR area, std::span<const DATATYPE> types, bool arrays, int highest) {
  const auto add = [&info](DATATYPE type, const WCHAR* format, auto... args) {
    CString text;
    text.Format(format, args...);
    info.AddHint(text, type, false);
  };
  add(DATATYPE_BOOLEAN, u"%c%05d.0-%c%05d.0...%c%05d.15-%c%05d.15 %s", area, 1, area, highest, area, 1, area, highest,
      DataTypeName(DATATYPE_BOOLEAN));
  for (const DATATYPE type : types) {
    // A 16-bit type gives 2 / 4 = 0 and ends at 65536; a 32-bit one gives 4 / 4 = 1 and ends at
    // 65535.
    const int last = highest - static_cast<int>(GetDataTypeSize(type)) / 4;
    add(type, u"%c%05d-%c%05d %s", area, 1, area, last, DataTypeName(type));
    if (arrays) add(type, u"%c%05d-%c%05d [r][c] %s", area, 1, area, last, DataTypeName(type));
  }
}

}  // namespace nx::hc900
