// Any text loaded as a parameter list's data file: the loader refuses what it cannot take and
// keeps the rest, every kept row names a point type and parameter of 0-255 and a name, and its
// rows make tags through the tag maker without leaving the tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "drivers/honeywell_roc/common/roc/generation/parameter_list.h"
#include "drivers/honeywell_roc/common/roc/generation/roc_points.h"
#include "drivers/honeywell_roc/common/roc/generation/tag_maker.h"
#include "drivers/honeywell_roc/common/roc/tests/fixture_tables.h"

namespace {

std::vector<nx::roc::ParameterRow> NoRows(const nx::roc::DevicePoints&) { return {}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::roc;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const LoadedParameterList loaded = LoadParameterList(text);
  static constexpr std::u16string_view kSkipped[] = {u"Not Used", u"RESERVED"};
  static const GenerationRules rules{.parameterQuery = u"",
                                     .highestPointType = 86,
                                     .skippedNames = kSkipped,
                                     .typeFromRow = true,
                                     .logicalNumbers = RocLogicalNumbers,
                                     .onlineRows = NoRows};
  CTagDatabaseContainer tags(64);
  RocTagMaker maker(tags, rules, test::FixtureRules(test::kFloBoss407), true, [](const std::u16string&, int) {});
  maker.SetPoints({std::vector<std::uint8_t>(80, 2), std::vector<std::uint8_t>(136, 3)});
  for (const ParameterRow& row : loaded.rows) {
    if (row.pointType < 0 || row.pointType > 255 || row.parameter < 0 || row.parameter > 255 || row.tenth < 0 ||
        row.tenth > 9 || row.name.empty()) {
      std::abort();
    }
    maker.Take(row);
  }
  for (int i = 0; i < tags.GetCount(); ++i) {
    GeneratedTagEntry entry;
    if (!tags.GetTag(i, entry) || entry.name.GetLength() == 0 || entry.description.GetLength() > 64) std::abort();
  }
  return 0;
}
