/*
 * Supplies what tag generation needs: a parameter list parsed from text built into the module, and
 * one record of rules. The text is parsed at the first request for the list and the accepted rows
 * are kept for the module's life. The rules record gives a database query for one source of rows
 * and a callback that copies the parsed list for the other.
 */
#include "drivers/honeywell_roc/roc_ser/generation.h"

#include <string>
#include <vector>

#include "drivers/honeywell_roc/common/roc/generation/parameter_list.h"
#include "drivers/honeywell_roc/common/roc/generation/roc_points.h"
#include "drivers/honeywell_roc/common/roc/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/utf.h"

// The text of roc_parameter_list.txt, built into the module.
extern const char kRocParameterListText[];

namespace nx::roc_ser {
namespace {

constexpr std::u16string_view kSkippedNames[] = {u"Not Used", u"RESERVED"};
// The query in GenerationRules states the same limit as PointType < 87, so type 86 is in and 87 is
// out; change both together.
constexpr int kHighestPointType = 86;

std::vector<roc::ParameterRow> LoadAndTell() {
  roc::LoadedParameterList loaded = roc::LoadParameterList(kRocParameterListText);
  for (const roc::TableProblem& problem : loaded.problems) {
    // Held in a local so that the pointer given to the log call stays valid during it.
    const std::u16string reason = text::Utf8ToUtf16(problem.reason);
    FwLogMessage(roc::strings::kTableLineRefused, u"roc_parameter_list.txt", problem.line, reason.c_str());
  }
  // A member of a local is not moved implicitly on return, so without std::move the rows would be
  // copied.
  return std::move(loaded.rows);
}

}  // namespace

std::span<const roc::ParameterRow> ParameterList() {
  static const std::vector<roc::ParameterRow> rows = LoadAndTell();
  return rows;
}

namespace {

// Every device walks the whole list.
std::vector<roc::ParameterRow> OnlineRows(const roc::DevicePoints&) {
  const auto rows = ParameterList();
  return {rows.begin(), rows.end()};
}

}  // namespace

const roc::GenerationRules& GenerationRules() {
  static const roc::GenerationRules rules{
      .parameterQuery = u"Select * from tParameters WHERE PointType < 87 ORDER BY PointType, Parameter",
      .highestPointType = kHighestPointType,
      .skippedNames = kSkippedNames,
      .typeFromRow = true,
      .logicalNumbers = roc::RocLogicalNumbers,
      .onlineRows = OnlineRows,
  };
  return rules;
}

}  // namespace nx::roc_ser
