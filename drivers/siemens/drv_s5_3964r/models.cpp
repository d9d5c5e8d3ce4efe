/*
 * Builds the record of the single model and its address hints from the same rows that the address
 * check uses, so a row added to the S5 table shows up in both. FillModelInfo sets the fixed
 * limits, then hands each row to AddRowHints, which asks LastNumber how far the row's values may
 * start.
 */
#include "drivers/siemens/drv_s5_3964r/models.h"

#include <string>

#include "common/contract/model_info.h"

namespace nx::s5_3964r {
namespace {

using s5::S5Area;
using s5::S5Format;

// Indexed by the numeric value of S5Format, so the order must follow that enum; a mismatch would
// compile and print wrong formats.
constexpr const WCHAR* kFormats[] = {u"KM", u"KL", u"KR", u"KH", u"KF", u"KG", u"KD", u"KT", u"KC", u"KS", u""};

bool InDataBlocks(S5Area area) { return area == S5Area::DataBlocks || area == S5Area::ExtendedDataBlocks; }

// The highest number the row's value may start at.
int LastNumber(const s5::S5AddressRow& row) {
  // Data blocks count in words, and KD and KG take two: one starting at 254 fills 254 and 255.
  if (InDataBlocks(row.area)) return row.format == S5Format::KD || row.format == S5Format::KG ? 254 : 255;
  if (row.area == S5Area::Timers || row.area == S5Area::Counters) return 255;
  // Here numbers count bytes: a word may start at 254 (254 and 255), a double word at 252 (252 to
  // 255).
  if (row.defaultType == DATATYPE_WORD) return 254;
  if (row.defaultType == DATATYPE_DWORD) return 252;
  return 255;
}

void AddRowHints(const s5::S5AddressRow& row, CModelInfo& info) {
  // The copy gives Format a zero-terminated text that lives until the function returns.
  const std::u16string prefix(row.prefix);
  const WCHAR* p = prefix.c_str();
  const WCHAR* f = kFormats[static_cast<int>(row.format)];
  const WCHAR* type = DataTypeName(row.defaultType);
  const int last = LastNumber(row);
  CString hint;
  if (InDataBlocks(row.area)) {
    // A data word has bits 0 to 15; the byte areas further down stop at bit 7.
    if (row.defaultType == DATATYPE_BOOLEAN) {
      hint.Format(u"%s1:%s0.0 - %s255:%s255.15 %s", p, f, p, f, type);
      info.AddHint(hint, row.defaultType, row.writable);
      return;
    }
    if (row.defaultType == DATATYPE_STRING) {
      hint.Format(u"%s1:%s0.%d - %s255:%s255.%d %s", p, f, 2, p, f, 128, type);
      info.AddHint(hint, row.defaultType, row.writable);
      return;
    }
    hint.Format(u"%s1:%s0 - %s255:%s%d %s", p, f, p, f, last, type);
    info.AddHint(hint, row.defaultType, row.writable);
    // The single-byte formats KL and KR get no array hint.
    if (row.format == S5Format::KL || row.format == S5Format::KR) return;
    hint.Format(u"%s1:%s0 - %s255:%s%d [r][c] %s", p, f, p, f, last, type);
    info.AddHint(hint, static_cast<DATATYPE>(row.defaultType + kArrayDataTypeOffset), row.writable);
    return;
  }
  if (row.defaultType == DATATYPE_BOOLEAN) {
    hint.Format(u"%s0.0 - %s255.7 %s", p, p, type);
    info.AddHint(hint, row.defaultType, row.writable);
    return;
  }
  hint.Format(u"%s0 - %s%d %s", p, p, last, type);
  info.AddHint(hint, row.defaultType, row.writable);
  hint.Format(u"%s0 - %s%d [r][c] %s", p, p, last, type);
  info.AddHint(hint, static_cast<DATATYPE>(row.defaultType + kArrayDataTypeOffset), row.writable);
}

}  // namespace

const s5::S5AddressRules& AddressRules() {
  // Built on the first call and kept for the life of the program, so callers may hold the
  // reference.
  static const s5::S5AddressRules kRules{s5::Rows3964(), true};
  return kRules;
}

bool FillModelInfo(int index, CModelInfo& info) {
  if (index != 0) return false;
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  // Minimum, maximum and default are all 0, which leaves 0 as the one device ID.
  info.SetMinID(0);
  info.SetMaxID(0);
  info.SetDefID(0);
  info.SetMaxDevices(kMaxDevicesPerChannel);
  for (const s5::S5AddressRow& row : AddressRules().rows) AddRowHints(row, info);
  return true;
}

}  // namespace nx::s5_3964r
