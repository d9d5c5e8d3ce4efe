// The CSV export import over any file, for a device instance taken from the first bytes, and the
// tags generated from what it read: objects have an instance and a type of their own, their
// properties a keyword, and every generated tag an address the driver takes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/contract/tag_database_container.h"
#include "drivers/bacnet/drv_bacnet_ip/addresses.h"
#include "drivers/bacnet/drv_bacnet_ip/csv_import.h"
#include "drivers/bacnet/drv_bacnet_ip/tag_generator.h"

using namespace nx::bacnet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint32_t instance = data[0] | (data[1] << 8);
  BacnetDeviceSettings settings;
  settings.importMethod = ImportMethod::CsvFile;
  settings.importObjectTypes = 0x7FFFFF;
  settings.generationOptions = data[2] & 0x7;
  ObjectList objects;
  ImportCsvText(std::string_view(reinterpret_cast<const char*>(data + 3), size - 3), instance, objects);
  for (const ImportObject& object : objects) {
    if (object.id.type >= kObjectTypeCount || object.id.instance > kMaxInstance || object.name.empty()) std::abort();
    for (const ImportProperty& property : object.properties) {
      if (property.keyword.empty() || property.access > 1) std::abort();
    }
  }
  CTagDatabaseContainer tags(64);
  nx::kit::TagBuilder builder(tags, false);
  GenerateTags(objects, settings, CString(u"Channel1.Device1"), builder);
  for (int i = 0; i < tags.GetCount(); ++i) {
    GeneratedTagEntry entry;
    if (!tags.GetTag(i, entry)) std::abort();
    std::u16string address(static_cast<const WCHAR*>(entry.address));
    std::int32_t type = entry.dataType;
    std::int32_t access = static_cast<std::int32_t>(entry.access);
    if (CheckAddress(address, type, access) != AddressResult::Valid) std::abort();
  }
  return 0;
}
