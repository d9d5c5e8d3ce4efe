// A complex tag's value stream: any bytes give elements only when every count fits what the
// stream holds, and each element read holds a value of its own (a text or a plain value).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/files/memory_file.h"
#include "plugins/oracle/oralink/complex_value.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<BYTE> input(data, data + size);
  CMemFile file(input.data(), static_cast<UINT>(input.size()));
  const auto elements = nx::oralink::ReadComplexValue(file);
  if (!elements) return 0;
  // The smallest element takes 30 bytes after the count.
  Check(size >= 4 + elements->size() * 30);
  for (const auto& element : *elements) {
    const VARIANT& value = element.value.Get();
    Check((value.vt & (VT_ARRAY | VT_BYREF)) == 0 && value.vt != VT_UNKNOWN);
    if (value.vt == VT_BSTR) Check(value.bstrVal != nullptr);
  }
  return 0;
}
