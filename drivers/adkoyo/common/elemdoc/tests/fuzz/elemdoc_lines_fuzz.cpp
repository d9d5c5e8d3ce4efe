// The element documentation import on arbitrary file contents, as an element file and as a
// program export (the first byte chooses): every tag it adds has a name of at most 256
// characters and an imported memory type as its group.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "drivers/adkoyo/common/elemdoc/element_records.h"
#include "drivers/adkoyo/common/elemdoc/importer.h"
#include "drivers/kit/jobs/tag_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  CTagDatabaseContainer container(16);
  nx::kit::TagBuilder builder(container);
  nx::adkoyo::ElementDocImport import({.programFile = (data[0] & 1) != 0}, builder, [](const std::u16string&, int) {});
  std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  import.Run(in);
  for (int i = 0; i < container.GetCount(); ++i) {
    GeneratedTagEntry entry;
    if (!container.GetTag(i, entry)) __builtin_trap();
    if (entry.name.GetLength() > 256 + 8) __builtin_trap();  // room for the builder's numbering
    const std::u16string group = static_cast<const WCHAR*>(entry.groupPath);
    if (!nx::adkoyo::ImportedType(group)) __builtin_trap();
  }
  return 0;
}
