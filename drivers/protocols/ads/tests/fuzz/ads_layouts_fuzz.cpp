// Bytes from a target taken as the layouts inside ADS replies: a sum reply to sub-requests the
// input chooses, a symbol entry and the upload information. Nothing is read beyond the bytes,
// and what passes stays within what was asked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "drivers/protocols/ads/ads_layouts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::ads;
  if (size < 2) return 0;
  const std::uint32_t groups[] = {kGroupSumRead, kGroupSumWrite, kGroupSumReadWrite};
  const std::uint32_t group = groups[data[0] % 3];
  std::vector<SumSubRequest> subs(data[1] % 8);
  for (std::size_t i = 0; i < subs.size(); ++i) subs[i].readLength = static_cast<std::uint32_t>((data[1] >> 3) + i);
  const std::span<const std::uint8_t> bytes(data + 2, size - 2);
  if (const auto results = ParseSumReply(group, subs, bytes)) {
    if (results->size() != subs.size()) std::abort();
    for (std::size_t i = 0; i < subs.size(); ++i) {
      if ((*results)[i].data.size() > subs[i].readLength) std::abort();
    }
  }
  if (const auto request = ParseSumRequest(group, data[1] % 8, bytes)) {
    if (request->subs.size() != request->data.size()) std::abort();
  }
  if (const auto symbol = ParseSymbolEntry(bytes)) {
    if (symbol->name.size() + symbol->type.size() + symbol->comment.size() + 30 > bytes.size()) std::abort();
  }
  ParseUploadInfo(bytes);
  return 0;
}
