// I/O image streams and base definitions of either format, for either kind of base: every block
// the walker hands on lies inside the stream, where its offset says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/koyo/ebc_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const nx::koyo::EbcStreamShape shape{data[0] & 0x01, (data[0] & 0x02) != 0, (data[0] & 0x04) != 0};
  const std::span<const std::uint8_t> stream(data + 1, size - 1);
  nx::koyo::WalkEbcStream(shape, stream, [&](const nx::koyo::EbcBlock& block) {
    if (block.offset + block.bytes.size() > stream.size() ||
        (!block.bytes.empty() && block.bytes.data() != stream.data() + block.offset)) {
      std::abort();
    }
  });
  return 0;
}
