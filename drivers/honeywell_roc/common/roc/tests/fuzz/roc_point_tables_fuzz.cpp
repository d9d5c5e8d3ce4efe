// Any text loaded as a point-table data file: the loader refuses what it cannot take and keeps
// the rest, every kept entry lies in its point's data in the order of its offsets, and an
// address checked against the tables it kept stays inside its entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "drivers/honeywell_roc/common/roc/addresses.h"
#include "drivers/honeywell_roc/common/roc/point_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::roc;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const LoadedTables loaded = LoadPointTables(text);
  for (const PointType& type : loaded.tables.Types()) {
    int last = -1;
    for (const ParameterEntry& entry : loaded.tables.ParametersOf(type)) {
      if (entry.offset < last || entry.size < 0 || entry.count < 1 || entry.first + entry.count > 256) std::abort();
      last = entry.offset;
    }
  }
  const AddressRules rules{.tables = &loaded.tables, .modelFlags = 0x42, .limits = {}, .userFirst = 21, .userLast = 39};
  for (const PointType& type : loaded.tables.Types()) {
    for (const ParameterEntry& entry : loaded.tables.ParametersOf(type)) {
      int dataType = -1;
      int access = -1;
      CheckedAddress checked;
      const std::u16string address = CanonicalText({type.number, 0, entry.first});
      if (CheckAddress(rules, address, dataType, access, checked) != 0) continue;
      if (checked.offset < checked.entry->offset ||
          checked.offset + checked.size > checked.entry->offset + checked.entry->size) {
        std::abort();
      }
    }
  }
  return 0;
}
