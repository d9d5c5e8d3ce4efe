// The export-file reader on arbitrary files: the first byte chooses the naming style and
// whether descriptions are kept, the rest is the file. Nothing may crash, and every tag made
// has a name, a holding register address and a description within their limits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/honeywell_roc/hw_hc900_eth/export/tag_importer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const nx::hc900::ExportImportOptions options{.descriptions = (data[0] & 4) != 0,
                                               .namingStyle = static_cast<std::int32_t>(data[0] % 3)};
  const std::string_view contents(reinterpret_cast<const char*>(data + 1), size - 1);
  CTagDatabaseContainer container(64);
  nx::kit::TagBuilder builder(container);
  nx::hc900::CHc900TagImporter importer(builder, options, [](UINT, const std::u16string&) {});
  importer.ReadFile(contents);
  for (int i = 0; i < container.GetCount(); ++i) {
    GeneratedTagEntry tag;
    container.GetTag(i, tag);
    if (tag.name.IsEmpty() || tag.address.GetLength() < 2 || tag.address[0] != u'4' ||
        tag.description.GetLength() > 64 || (!options.descriptions && !tag.description.IsEmpty()) ||
        tag.scanRate != 500) {
      __builtin_trap();
    }
  }
  return 0;
}
