// The tag browser's records on untrusted bytes: a record is read only from the bytes there
// are, and every text it gives lies within them.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "drivers/clients/itclient/browser_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  const auto record = nx::itclient::ReadBrowserRecord([&](void* destination, std::size_t count) {
    if (count > size - at) return false;
    std::memcpy(destination, data + at, count);
    at += count;
    return true;
  });
  if (record && (record->name.size() + record->description.size()) * 2 + 10 > size) __builtin_trap();
  if (record) (void)nx::itclient::KindOfTypeCode(record->typeCode);
  return 0;
}
