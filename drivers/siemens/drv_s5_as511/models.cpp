/*
 * Turns a model's table entry into the record shown for it. FillModelInfo looks the model up by
 * index, sets the fixed ID and device limits, then walks the rows of AddressRules and has
 * AddRowHint build a range text for each, ending where LastNumber puts the last start that still
 * fits the model's limits. LimitsOf and ExtendedAddressesOf reach the same table by name instead
 * of index.
 */
#include "drivers/siemens/drv_s5_as511/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "drivers/siemens/s5_common/as511_models.h"

namespace nx::s5_as511 {
namespace {

using s5::S5Area;
using s5::S5Format;

// Indexed by the numeric value of S5Format, so the order here must follow that enum.
constexpr const WCHAR* kFormats[] = {u"KM", u"KL", u"KR", u"KH", u"KF", u"KG", u"KD", u"KT", u"KC", u"KS", u""};

bool InIoArea(S5Area area) { return area == S5Area::Inputs || area == S5Area::Outputs || area == S5Area::Flags; }

// The highest number the row's value may start at on the model.
int LastNumber(const s5::S5AddressRow& row, const s5::S5Limits& limits) {
  const int limit = static_cast<int>(limits[static_cast<std::size_t>(row.area)]);
  // The limit is the last byte, so a value of several bytes must start earlier: with a limit of
  // 127 a word may start at 126 and a double word at 124.
  if (InIoArea(row.area)) {
    if (row.defaultType == DATATYPE_WORD) return limit - 1;
    if (row.defaultType == DATATYPE_DWORD) return limit - 3;
    return limit;
  }
  // These two formats fill two data words, so the last one cannot be a start.
  if (row.format == S5Format::KD || row.format == S5Format::KG) return limit - 1;
  return limit;
}

void AddRowHint(const s5::S5AddressRow& row, const s5::S5Limits& limits, CModelInfo& info) {
  const std::u16string prefix(row.prefix);
  const WCHAR* p = prefix.c_str();
  const WCHAR* f = kFormats[static_cast<int>(row.format)];
  const WCHAR* type = DataTypeName(row.defaultType);
  const int last = LastNumber(row, limits);
  CString hint;
  if (row.area == S5Area::DataBlocks) {
    if (row.format == S5Format::KM) {
      hint.Format(u"%s1:%s%02d.0 - %s255:%s%02d.15 %s", p, f, 0, p, f, last, type);
    } else if (row.format == S5Format::KS) {
      hint.Format(u"%s1:%s0.%d - %s255:%s<n>.%d %s", p, f, 2, p, f, 254, type);
    } else {
      hint.Format(u"%s1:%s%02d - %s255:%s%02d %s", p, f, 0, p, f, last, type);
    }
  } else if (InIoArea(row.area) && row.defaultType == DATATYPE_BOOLEAN) {
    hint.Format(u"%s%02d.0 - %s%02d.7 %s", p, 0, p, last, type);
  } else {
    hint.Format(u"%s%02d - %s%02d %s", p, 0, p, last, type);
  }
  info.AddHint(hint, row.defaultType, true);
}

// A name that is not found falls back to entry 0, where ModelIndexOf reports -1 instead.
const s5::As511Model& ModelOf(const WCHAR* name) {
  const auto index = s5::As511ModelIndex(name != nullptr ? std::u16string_view(name) : u"");
  return s5::As511Models()[static_cast<std::size_t>(index.value_or(0))];
}

}  // namespace

const s5::S5AddressRules& AddressRules() {
  static const s5::S5AddressRules kRules{s5::RowsAs511(), false, s5::S5Dialect::ProgrammingPort};
  return kRules;
}

int ModelIndexOf(const WCHAR* name) { return s5::As511ModelIndex(name).value_or(-1); }

bool FillModelInfo(int index, CModelInfo& info) {
  const auto models = s5::As511Models();
  // Checked before the record is touched, so a bad index leaves it as it was.
  if (index < 0 || static_cast<std::size_t>(index) >= models.size()) return false;
  const s5::As511Model& model = models[static_cast<std::size_t>(index)];
  const std::u16string name(model.name);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(0);
  info.SetMaxID(0);
  info.SetDefID(0);
  info.SetMaxDevices(kMaxDevicesPerChannel);
  for (const s5::S5AddressRow& row : AddressRules().rows) AddRowHint(row, model.limits, info);
  return true;
}

const s5::S5Limits& LimitsOf(const WCHAR* model) { return ModelOf(model).limits; }
bool ExtendedAddressesOf(const WCHAR* model) { return ModelOf(model).extendedAddresses; }

}  // namespace nx::s5_as511
