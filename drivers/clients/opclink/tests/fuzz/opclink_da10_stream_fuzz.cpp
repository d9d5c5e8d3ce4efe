// The OPC DA 1.0 streams a server sends: any bytes, read as a data stream and as a write
// completion.
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/clients/opclink/da10_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (auto stream = nx::opclink::ReadDataStream(bytes)) {
    for (const auto& item : stream->items) {
      if (item.present && item.value.vt == VT_BSTR && item.value.bstrVal != nullptr) {
        volatile char16_t first = item.value.bstrVal[0];
        (void)first;
      }
    }
  }
  nx::opclink::ReadWriteStream(bytes);
  return 0;
}
