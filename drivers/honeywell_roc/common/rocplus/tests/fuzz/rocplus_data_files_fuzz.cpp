// Any text loaded as a ROC Plus catalogue and as a bit-name file: the loaders refuse what they
// cannot take and keep the rest, no bit is named twice and every name is found again, and an
// address checked against the catalogue kept stays inside its record on both models.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "drivers/honeywell_roc/common/rocplus/bit_names.h"
#include "drivers/honeywell_roc/common/rocplus/catalogue_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::rocplus;
  namespace roc = nx::roc;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // A firmware of every version, however large the file's numbers.
  constexpr float kEveryFirmware = std::numeric_limits<float>::infinity();
  const LoadedBitNames names = LoadBitNames(text);
  for (const BitName& name : names.names.All()) {
    if (name.name.empty() || names.names.Find(name.pointType, name.parameter, name.bit, kEveryFirmware) != &name)
      std::abort();
  }

  const roc::LoadedTables loaded = roc::LoadPointTables(text);
  for (const int mask : {ModelMask(0), ModelMask(1)}) {
    const roc::AddressRules rules = RulesFor(loaded.tables, mask);
    for (const roc::PointType& type : loaded.tables.Types()) {
      for (const roc::ParameterEntry& entry : loaded.tables.ParametersOf(type)) {
        for (const int bit : {roc::kNoBits, 0, 7}) {
          int dataType = -1;
          int access = -1;
          roc::CheckedAddress checked;
          const std::u16string address = roc::CanonicalText({type.number, 0, entry.first, bit});
          if (CheckCatalogueAddress(rules, address, dataType, access, checked) != 0) continue;
          if (checked.offset < checked.entry->offset ||
              checked.offset + checked.size > checked.entry->offset + checked.entry->size ||
              (access == 1) != checked.writable) {
            std::abort();
          }
        }
      }
    }
  }
  return 0;
}
