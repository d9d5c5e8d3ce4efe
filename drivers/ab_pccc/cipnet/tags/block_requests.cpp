#include "drivers/ab_pccc/cipnet/tags/block_requests.h"

#include "drivers/ab_pccc/cipnet/channel/tag_completion.h"
#include "drivers/ab_pccc/cipnet/tags/array_blocks.h"
#include "drivers/ab_pccc/cipnet/tags/logix_tag_area.h"
#include "drivers/ab_pccc/cipnet/tags/tag_registry.h"

namespace nx::cipnet {
namespace {

constexpr std::uint32_t kSlotBytes = 8;
constexpr std::uint32_t kBoolWordBits = 32;

// Without a "[n]" bit right after a subscript or a ".", and without a ".n" after the last
// subscript.
std::u16string_view WithoutBitSuffix(std::u16string_view address) {
  const std::size_t close = address.rfind(u']');
  if (close == std::u16string_view::npos) return address;
  const std::size_t open = address.rfind(u'[', close);
  if (open != std::u16string_view::npos && open > 0 && (address[open - 1] == u']' || address[open - 1] == u'.')) {
    address = address.substr(0, open);
  }
  const std::size_t last = address.rfind(u']');
  if (last != std::u16string_view::npos && last + 1 < address.size() && address[last + 1] == u'.') {
    address = address.substr(0, last + 1);
  }
  return address;
}

}  // namespace

std::optional<BlockRead> BlockReadOf(const CScanTag& request) {
  const LogixTagArea& area = AreaOf(request);
  const bool boolArray = area.Has(kTagBoolArray);
  const std::uint32_t perElement = boolArray ? kBoolWordBits : 1;
  std::optional<BlockRead> read;
  TagRegistry().WithBlock(request.device, area.block, [&](ArrayBlock& block, std::uint32_t blockSize) {
    const std::uint32_t first = BlockFirstElement(block, static_cast<std::uint32_t>(request.offset), blockSize);
    read = BlockRead{BlockRequestPath(block, first, boolArray), first * perElement,
                     static_cast<std::uint32_t>(request.dataSize) / kSlotBytes * perElement};
  });
  return read;
}

std::optional<BlockRead> StartBlockRead(CScanTag& request, TagCompletion& completion) {
  std::optional<BlockRead> read = BlockReadOf(request);
  if (!read) completion.FailTagRead(request, false, false);
  return read;
}

std::u16string ElementAddress(std::u16string_view address, std::uint32_t index, bool useIndex) {
  address = WithoutBitSuffix(address);
  const std::size_t open = address.rfind(u'[');
  const std::size_t close = address.rfind(u']');
  if (open == std::u16string_view::npos || close == std::u16string_view::npos) return {};
  const std::size_t comma = address.rfind(u',');
  const std::size_t cut = comma != std::u16string_view::npos && comma > open && comma < close ? comma : open;
  std::u16string text(address.substr(0, cut + 1));
  for (const char c : std::to_string(useIndex ? index : 0)) text += static_cast<char16_t>(c);
  return text + u']';
}

}  // namespace nx::cipnet
