// The CSV import on untrusted file text: every generated entry holds a name of at most 256
// characters, an address of at most 128 and a description of at most 63.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "drivers/clients/itclient/import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  nx::itclient::ImportOptions options;
  options.descriptions = (data[0] & 1) != 0;
  options.systemTags = (data[0] & 2) != 0;
  options.naming = (data[0] >> 2) & 1;
  options.readOnlyModel = (data[0] & 8) != 0;
  CTagDatabaseContainer tags(16);
  nx::itclient::ImportTarget target(options, tags);
  nx::itclient::ImportCsvText(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), target);
  for (int i = 0; i < tags.GetCount(); ++i) {
    GeneratedTagEntry entry;
    if (!tags.GetTag(i, entry)) __builtin_trap();
    if (entry.name.GetLength() > 256 || entry.address.GetLength() > 128 || entry.description.GetLength() > 63) {
      __builtin_trap();
    }
    if (options.readOnlyModel && entry.access != 0) __builtin_trap();
  }
  return 0;
}
