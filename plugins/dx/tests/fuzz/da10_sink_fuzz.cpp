// A source server group's OPC DA 1.0 data stream, as a server hands it to the advise sink:
// every item that lies within the block is decoded, the rest skipped.
#include <cstddef>
#include <cstdint>

#include "plugins/dx/source_client.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t delivered = 0;
  nx::dx::ReadDataStream({data, size}, [&](OPCHANDLE, const VARIANT& value, const FILETIME&, WORD) {
    // Touch what was decoded, as the connection that copies it would.
    VARIANT copy;
    VariantInit(&copy);
    VariantCopy(&copy, &value);
    VariantClear(&copy);
    ++delivered;
  });
  return delivered > size ? 1 : 0;
}
