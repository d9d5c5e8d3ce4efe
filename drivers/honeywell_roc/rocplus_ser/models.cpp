#include "drivers/honeywell_roc/rocplus_ser/models.h"

#include "common/contract/model_info.h"
#include "drivers/honeywell_roc/common/roc/hints.h"
#include "drivers/honeywell_roc/common/rocplus/catalogue_check.h"
#include "drivers/honeywell_roc/common/rocplus/refused_lines.h"
#include "drivers/honeywell_roc/common/wiring/model_record.h"

// The texts of rocplus_catalogue.txt and rocplus_bit_names.txt, built into the module.
extern const char kRocPlusCatalogueText[];
extern const char kRocPlusBitNamesText[];

namespace nx::rocplus_ser {

const roc::PointTables& Catalogue() {
  static const roc::PointTables catalogue = [] {
    roc::LoadedTables loaded = roc::LoadPointTables(kRocPlusCatalogueText);
    rocplus::TellRefusedLines(loaded.problems, u"rocplus_catalogue.txt");
    return std::move(loaded.tables);
  }();
  return catalogue;
}

const rocplus::BitNames& BitNames() {
  static const rocplus::BitNames names = [] {
    rocplus::LoadedBitNames loaded = rocplus::LoadBitNames(kRocPlusBitNamesText);
    rocplus::TellRefusedLines(loaded.problems, u"rocplus_bit_names.txt");
    return std::move(loaded.names);
  }();
  return names;
}

int MaskOfModel(const WCHAR* name) {
  const int index = rocplus::ModelIndex(name);
  return index < 0 ? -1 : rocplus::ModelMask(index);
}

roc::AddressRules RulesFor(int mask) { return rocplus::RulesFor(Catalogue(), mask); }

bool FillModelInfo(int index, CModelInfo& info) {
  roc::wiring::FillModelRecord(info, rocplus::ModelName(index));
  roc::AddAddressHints(info, Catalogue(), rocplus::ModelMask(index));
  return true;
}

}  // namespace nx::rocplus_ser
