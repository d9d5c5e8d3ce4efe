// Datagrams from a module decoded as updates and as write responses of either family: nothing
// read past the datagram, and no block given out that reaches past it or past its bin.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "drivers/protocols/tsaa/tsaa_messages.h"
#include "drivers/protocols/tsaa/update_frames.h"

namespace tsaa = nx::protocols::tsaa;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> datagram(data, size);
  std::vector<tsaa::Block> blocks;
  for (const tsaa::Family family : {tsaa::Family::Tricon, tsaa::Family::Trident}) {
    const std::uint8_t node = size > 1 ? data[1] : 0;
    (void)tsaa::CheckUpdateAddress(datagram, node, family);
    (void)tsaa::UpdateHeadOf(datagram);
    if (tsaa::DecodeUpdateBlocks(datagram, family, blocks) == tsaa::Fault::None) {
      for (const tsaa::Block& block : blocks) {
        if (block.data.data() < data || block.data.data() + block.data.size() > data + size) std::abort();
        if (block.byteOffset + block.data.size() > block.binBytes) std::abort();
        for (std::size_t i = 0; i < block.data.size() * 8; ++i) (void)tsaa::BlockBit(block.data, i, family);
      }
    } else if (!blocks.empty()) {
      std::abort();
    }
    const std::uint8_t sequence = size > 5 ? data[5] : 0;
    const auto response = tsaa::DecodeWriteResponse(datagram, node, family, sequence);
    if (response.fault == tsaa::Fault::None && size != tsaa::kWriteResponseBytes && size < 16) std::abort();
  }
  return 0;
}
