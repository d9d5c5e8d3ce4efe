// Upload blocks of any content, as a controller could send them, through the tag generation of
// the online import, with and without the data-type block: no crash, no endless recursion, and
// every generated tag has a name and an address. Tables whose expansion would take more than a
// budget of members and elements are left out (a controller may declare arrays of arrays that
// expand to millions of tags, which the generation makes without limit).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "drivers/twincat_optilogic/adsdrv/generation/upload_generation.h"

namespace {

using nx::adsdrv::CAdsSymbolTable;
using nx::adsdrv::UploadedSymbolRecord;

constexpr std::size_t kBudget = 4000;

bool Skip(std::string_view, std::uint64_t) { return true; }

// Whether the children below `parent` number at most what is left of the budget.
bool WithinBudget(const CAdsSymbolTable& table, const UploadedSymbolRecord& parent, std::vector<std::string>& path,
                  std::size_t& left) {
  if (std::ranges::find(path, parent.typeName) != path.end()) return true;
  path.push_back(parent.typeName);
  UploadedSymbolRecord child;
  for (std::uint64_t i = 0;
       table.GetChild(parent.indexGroup, parent.indexOffset, parent.fullName, parent.typeName, nullptr, i, child, Skip);
       ++i) {
    if (left-- == 0) return false;
    const UploadedSymbolRecord copy = child;
    if (!WithinBudget(table, copy, path, left)) return false;
  }
  path.pop_back();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t split = std::min<std::size_t>(size - 2, (std::size_t{data[0]} << 8 | data[1]));
  const std::span<const std::uint8_t> rest(data + 2, size - 2);
  std::string problem;
  const auto table = CAdsSymbolTable::FromBlocks(rest.first(split), rest.subspan(split), problem);
  if (table == nullptr) return 0;
  std::size_t left = kBudget;
  UploadedSymbolRecord symbol;
  for (std::size_t i = 0; table->GetSymbolInfo(i, symbol); ++i) {
    std::vector<std::string> path;
    if (!WithinBudget(*table, symbol, path, left)) return 0;
  }
  for (const bool withDataTypes : {true, false}) {
    CTagDatabaseContainer container(64);
    nx::kit::TagBuilder builder(container);
    nx::adsdrv::GeneratedTags tags(builder, u"Channel1.PLC", {.onlyOpcVariables = withDataTypes, .filter = u"LINE1"});
    nx::adsdrv::GenerateFromUpload(*table, withDataTypes, tags, Skip);
    for (int n = 0; n < container.GetCount(); ++n) {
      GeneratedTagEntry entry;
      if (!container.GetTag(n, entry) || entry.name.IsEmpty() || entry.address.IsEmpty()) std::abort();
    }
  }
  return 0;
}
