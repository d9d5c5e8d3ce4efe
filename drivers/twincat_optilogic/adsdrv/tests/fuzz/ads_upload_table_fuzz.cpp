// Upload blocks of any content through the table's checks, then every symbol and the members
// and elements below it (two levels, the first elements of each) walked: no crash, no hang,
// and every child stays in its parent's index group.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "drivers/twincat_optilogic/adsdrv/symbols/upload_table.h"

namespace {

using nx::adsdrv::CAdsSymbolTable;
using nx::adsdrv::UploadedSymbolRecord;

bool Enumerate(std::string_view, std::uint64_t) { return false; }

void Walk(const CAdsSymbolTable& table, const UploadedSymbolRecord& parent, int depth) {
  if (depth > 2) return;
  UploadedSymbolRecord child;
  for (std::uint64_t i = 0; i < 64 && table.GetChild(parent.indexGroup, parent.indexOffset, parent.name,
                                                     parent.typeName, nullptr, i, child, Enumerate);
       ++i) {
    if (child.indexGroup != parent.indexGroup) std::abort();
    Walk(table, child, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t split = std::min<std::size_t>(size - 2, (std::size_t{data[0]} << 8 | data[1]));
  const std::span<const std::uint8_t> rest(data + 2, size - 2);
  std::string problem;
  const auto table = CAdsSymbolTable::FromBlocks(rest.first(split), rest.subspan(split), problem);
  if (table == nullptr) {
    if (problem.empty()) std::abort();
    return 0;
  }
  for (std::size_t i = 0; i < table->GetSymbolCount() && i < 64; ++i) {
    UploadedSymbolRecord symbol;
    if (!table->GetSymbolInfo(i, symbol)) std::abort();
    Walk(*table, symbol, 0);
  }
  return 0;
}
