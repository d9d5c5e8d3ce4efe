#include "drivers/twincat_optilogic/adsdrv/generation/opc_inheritance.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "drivers/twincat_optilogic/adsdrv/generation/opc_marking.h"
#include "drivers/twincat_optilogic/adsdrv/symbols/symbol_model.h"
#include "drivers/twincat_optilogic/adsdrv/tags/failure_codes.h"
#include "drivers/twincat_optilogic/adsdrv/tags/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/bytes/byte_reader.h"
#include "platform/text/ansi.h"

namespace nx::adsdrv {
namespace {

using nx::ads::SumResult;
using nx::ads::SumSubRequest;

constexpr std::uint8_t kMarked = 128;
constexpr std::uint32_t kEntryLengthBytes = 4;

bool HasMarkers(const std::string& comment) { return comment.find('~') != std::string::npos; }

std::u16string Wide(const std::string& text) { return text::AnsiToUtf16(text); }

// A symbol's verdict: 0 without markings, else 128, +1 marked (filter on), +2 read only or +3
// write only (properties on).
std::uint8_t VerdictOf(const OpcOptions& options, const std::string& comment) {
  if (!HasMarkers(comment)) return 0;
  std::uint8_t verdict = kMarked;
  if (options.onlyOpcVariables && PassesOpcFilter(Wide(comment), options.filter)) verdict += 1;
  if (options.respectOpcProperties) {
    const std::uint8_t access = GetOpcAccessRights(Wide(comment));
    if (access == kOpcReadOnly) verdict += 2;
    if (access == kOpcWriteOnly) verdict += 3;
  }
  return verdict;
}

struct Decision {
  std::uint8_t flags = 0;
  bool up = false;
};

// What a verdict found above gives the tag, by the options on.
Decision Decide(const OpcOptions& options, std::uint8_t verdict) {
  const bool filter = options.onlyOpcVariables;
  const bool properties = options.respectOpcProperties;
  switch (verdict) {
    case kMarked:
      return filter ? Decision{kFlagOpcFiltered, false} : Decision{0, false};
    case kMarked + 1:
      return filter ? Decision{0, false} : Decision{0, true};
    case kMarked + 2:
      return properties && !filter ? Decision{kFlagOpcReadOnly, true} : Decision{0, true};
    case kMarked + 3:
      if (properties && filter) return {kFlagOpcReadOnly, true};
      return properties ? Decision{kFlagOpcWriteOnly, false} : Decision{0, true};
    case kMarked + 4:
      return properties && filter ? Decision{kFlagOpcWriteOnly, false} : Decision{0, true};
    default:
      return {0, true};
  }
}

// The path and every shorter one that still holds a '.', longest first.
std::vector<std::string> PathsOf(const std::string& path) {
  std::vector<std::string> paths;
  for (std::string at = path; at.find('.') != std::string::npos; at = at.substr(0, at.rfind('.'))) paths.push_back(at);
  return paths;
}

// One sum read-write of symbol information by name, the n-th asking `lengths[n]` bytes.
LONG AskInfo(AdsTarget& target, const std::vector<std::string>& names, const std::vector<std::uint32_t>& lengths,
             std::vector<SumResult>& results) {
  std::vector<SumSubRequest> subs;
  std::vector<std::uint8_t> data;
  for (std::size_t n = 0; n < names.size(); ++n) {
    subs.push_back({nx::ads::kGroupSymbolInfoByNameEx, 0, lengths[n], static_cast<std::uint32_t>(names[n].size() + 1)});
    data.insert(data.end(), names[n].begin(), names[n].end());
    data.push_back(0);
  }
  const LONG result = CallSum(target, nx::ads::kGroupSumReadWrite, subs, data, results);
  if (result != 0) return result;
  const auto failed = std::ranges::find_if(results, [](const SumResult& r) { return r.error != 0; });
  return failed != results.end() ? static_cast<LONG>(failed->error) : 0;
}

// The verdicts of the path and the paths above it, into the map.
LONG Fetch(AdsTarget& target, const OpcOptions& options, const std::string& path) {
  const std::vector<std::string> paths = PathsOf(path);
  std::vector<SumResult> heads;
  if (const LONG result = AskInfo(target, paths, std::vector<std::uint32_t>(paths.size(), kEntryLengthBytes), heads);
      result != 0) {
    return result;
  }
  std::vector<std::uint32_t> lengths;
  for (const SumResult& head : heads) {
    bytes::ByteReader in(head.data);
    std::uint32_t length = 0;
    if (!in.u32le(length) || length < kEntryLengthBytes || length > 0xFFFF) return kMalformedReply;
    lengths.push_back(length);
  }
  std::vector<SumResult> entries;
  if (const LONG result = AskInfo(target, paths, lengths, entries); result != 0) return result;
  for (std::size_t n = 0; n < paths.size(); ++n) {
    const std::optional<nx::ads::SymbolEntry> entry = nx::ads::ParseSymbolEntry(entries[n].data);
    if (!entry) return kMalformedReply;
    // Kept under the name the tags look it up by, whatever case the controller answers in.
    options.map->Store(paths[n], VerdictOf(options, entry->comment));
  }
  return 0;
}

// The flags from the symbols above `path`; 0 or the code of a failed fetch.
LONG Inherit(AdsTarget& target, const OpcOptions& options, AdsTagFields& fields, const std::string& path,
             bool fetched = false) {
  if (path.find('.') == std::string::npos) {
    if (options.onlyOpcVariables) fields.adsFlags |= kFlagOpcFiltered;
    return 0;
  }
  const std::optional<std::uint8_t> verdict = options.map->Find(path);
  if (!verdict) {
    if (fetched) return 0;
    if (const LONG result = Fetch(target, options, path); result != 0) return result;
    return Inherit(target, options, fields, path, true);
  }
  const Decision decision = Decide(options, *verdict);
  fields.adsFlags |= decision.flags;
  if (decision.up) Inherit(target, options, fields, path.substr(0, path.rfind('.')), fetched);
  return 0;
}

}  // namespace

LONG DecideOpcFlags(AdsTarget& target, const OpcOptions& options, CScanTag& record, const std::string& comment) {
  AdsTagFields& fields = TagFields<AdsTagFields>(record);
  if ((fields.adsFlags & kFlagOpcEvaluated) != 0 || !options.Any()) return 0;
  fields.adsFlags |= kFlagOpcEvaluated;
  if (HasMarkers(comment)) {
    if (options.onlyOpcVariables && !PassesOpcFilter(Wide(comment), options.filter))
      fields.adsFlags |= kFlagOpcFiltered;
    if (options.respectOpcProperties) {
      const std::uint8_t access = GetOpcAccessRights(Wide(comment));
      if (access == kOpcReadOnly) fields.adsFlags |= kFlagOpcReadOnly;
      if (access == kOpcWriteOnly) fields.adsFlags |= kFlagOpcWriteOnly;
    }
    return 0;
  }
  const std::string name = fields.symbolName;
  const std::size_t cut = name.ends_with(']') ? name.rfind('[') : name.rfind('.');
  const LONG result = Inherit(target, options, fields, cut == std::string::npos ? std::string() : name.substr(0, cut));
  if (result != 0) fields.adsFlags &= static_cast<std::uint8_t>(~kFlagOpcEvaluated);
  return result;
}

void ForgetParentVerdicts(CompatibilityMap& map, const char* symbolName) {
  std::string path = symbolName != nullptr ? symbolName : "";
  const auto dots = std::ranges::count(path, '.');
  for (std::ptrdiff_t tried = 0; tried + 1 < dots; ++tried) {
    path = path.substr(0, path.rfind('.'));
    if (map.Remove(path)) return;
  }
}

}  // namespace nx::adsdrv
