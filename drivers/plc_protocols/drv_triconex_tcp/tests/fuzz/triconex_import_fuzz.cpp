// Export files of any bytes imported for one node: every tag that comes has an address that reads
// back as its bin and offset, and nothing crashes or runs away on a malformed file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/contract/tag_database_container.h"
#include "common/xml/xml_file.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/plc_protocols/drv_triconex_tcp/alias_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CXmlFile xml;
  if (!xml.OpenBytes(bytes, nullptr)) return 0;
  CTagDatabaseContainer container(16);
  nx::kit::TagBuilder builder(container);
  std::vector<nx::triconex::ImportNote> notes;
  nx::triconex::ImportAliases(xml, u"fuzz.xml", u"TRINODE", builder, notes);
  for (int i = 0; i < container.GetCount(); ++i) {
    GeneratedTagEntry entry;
    container.GetTag(i, entry);
    const std::u16string address(static_cast<const WCHAR*>(entry.address));
    if (!nx::triconex::CheckItemPath(u"X:" + address).place) std::abort();
    if (!nx::triconex::ValidAliasName(std::u16string(static_cast<const WCHAR*>(entry.name)))) std::abort();
  }
  return 0;
}
