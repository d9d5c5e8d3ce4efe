// L5K files as an import reads them: the first byte picks the device's settings (hierarchy,
// name limit, descriptions, default type), the rest is the file. Every file ends, done or
// invalid, within the bounds of a small element limit and item budget.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "drivers/ab_pccc/cipnet/generation/l5k_import.h"

using namespace nx::cipnet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  L5kImportSettings settings;
  settings.generation.expanded = (data[0] & 0x01) != 0;
  settings.generation.maxNameLength = (data[0] & 0x02) != 0 ? 31 : 256;
  settings.generation.elementLimit = 1u + (data[0] >> 5);
  settings.generation.maxItems = 20000;
  settings.descriptions = (data[0] & 0x04) != 0;
  settings.defaultDataType = (data[0] & 0x08) != 0 ? DATATYPE_FLOAT : DATATYPE_LONG;
  CTagDatabaseContainer container(64);
  nx::kit::TagBuilder builder(container);
  std::uint32_t sequence = 0;
  const DriverServices services{};
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  const L5kResult result = ImportL5k(file, settings, builder, sequence, services);
  if (result != L5kResult::Done && result != L5kResult::Invalid) __builtin_trap();
  if (static_cast<std::size_t>(container.GetCount()) > settings.generation.maxItems) __builtin_trap();
  return 0;
}
