/*
 * Keeps the list of models and turns a model name into an index, its flag bits, address rules and
 * a filled model record. The index is the position in one fixed array, and -1 marks an unknown
 * name or index throughout. Address rules and hints both draw on a single set of point tables,
 * loaded at the first request.
 */
#include "drivers/honeywell_roc/roc_ser/models.h"

#include <array>
#include <string>

#include "common/contract/model_info.h"
#include "drivers/honeywell_roc/common/roc/hints.h"
#include "drivers/honeywell_roc/common/roc/strings.h"
#include "drivers/honeywell_roc/common/wiring/model_record.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/compare.h"
#include "platform/text/utf.h"

// The text of roc_point_tables.txt, built into the module.
extern const char kRocPointTablesText[];

namespace nx::roc_ser {
namespace {

struct Model {
  const WCHAR* name;
  int flags;
};

// The position here is the model index, so reordering entries renumbers the models. Units of one
// kind share a low bit: FloBoss407 is 0x42 and its Industry Canada form 0x82, both with 0x02.
constexpr std::array<Model, kModelCount> kModels{{
    {u"FloBoss100Series", 0x41},
    {u"FloBoss407", 0x42},
    {u"FloBoss500Series", 0x44},
    {u"ROC300Series-ROCPAC", 0x50},
    {u"ROC300Series-FlashPAC", 0x48},
    {u"RegFlo", 0x60},
    {u"FloBoss407 (Industry Canada)", 0x82},
    {u"ROC300Series-FlashPAC (Industry Canada)", 0x88},
}};

// Point types whose parameters above `highest` only the models with one of `bits` have.
constexpr std::array<roc::ParameterLimit, 11> kLimits{{
    {3, 0x07, 18},
    {5, 0x27, 19},
    {10, 0x10, 20},
    {12, 0x25, 8},
    {14, 0x2F, 14},
    {14, 0x20, 29},
    {15, 0x2F, 23},
    {19, 0x01, 5},
    {40, 0x02, 51},
    {41, 0x08, 54},
    {46, 0x05, 58},
}};

// The user-defined points, whose parameters the point types up to 39 are checked against.
constexpr int kUserFirst = 21;
constexpr int kUserLast = 39;

}  // namespace

const WCHAR* ModelName(int index) { return index >= 0 && index < kModelCount ? kModels[index].name : nullptr; }
int ModelFlags(int index) { return index >= 0 && index < kModelCount ? kModels[index].flags : -1; }

// Apart from case the whole name must match: "floboss407" gives 1, while "FloBoss 407" with a
// space gives -1.
int ModelIndex(const WCHAR* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < kModelCount; ++i) {
    if (text::CompareNoCase(name, kModels[i].name) == 0) return i;
  }
  return -1;
}

// An unknown name passes through as -1, since ModelFlags(-1) is -1 as well; "FloBoss407" goes to
// index 1 and then 0x42.
int FlagsOfModel(const WCHAR* name) { return ModelFlags(ModelIndex(name)); }

roc::LoadedTables LoadAndTell(std::string_view text, const WCHAR* name) {
  roc::LoadedTables loaded = roc::LoadPointTables(text);
  for (const roc::TableProblem& problem : loaded.problems) {
    const std::u16string reason = text::Utf8ToUtf16(problem.reason);
    FwLogMessage(roc::strings::kTableLineRefused, name, problem.line, reason.c_str());
  }
  return loaded;
}

const roc::PointTables& Tables() {
  // Only the tables are kept; the list of problems goes with the temporary once LoadAndTell has
  // logged it.
  static const roc::PointTables tables = LoadAndTell(kRocPointTablesText, u"roc_point_tables.txt").tables;
  return tables;
}

// The rules point at the shared static tables, so they may be kept for as long as the module is
// loaded.
roc::AddressRules RulesFor(int flags) {
  return {.tables = &Tables(), .modelFlags = flags, .limits = kLimits, .userFirst = kUserFirst, .userLast = kUserLast};
}

// The index must be 0 to 7, as it goes straight into kModels.
bool FillModelInfo(int index, CModelInfo& info) {
  roc::wiring::FillModelRecord(info, kModels[index].name);
  roc::AddAddressHints(info, Tables(), kModels[index].flags);
  return true;
}

}  // namespace nx::roc_ser
