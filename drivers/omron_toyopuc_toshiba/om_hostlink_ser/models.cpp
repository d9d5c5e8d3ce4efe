/*
 * Builds the record the server shows for a model: its name, the device ID limits and one address
 * hint for each kind of use. FillHostLinkModelInfo walks the word areas, takes their upper limits
 * from HighestWord, the function addresses.h declares for this, and leaves the formatting to
 * AddWordAreaHints and Add. Timers and counters follow separately.
 */
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/models.h"

#include <array>
#include <string>

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/addresses.h"

namespace nx::omron::hostlink {
namespace {

// In the order of the Model enumerators, because one index selects both the name here and the
// model.
constexpr std::array<const WCHAR*, kModelCount> kNames{u"C20H", u"C200H", u"CQM1", u"Open"};
constexpr DATATYPE kWordTypes[] = {DATATYPE_WORD, DATATYPE_SHORT, DATATYPE_BCD};
constexpr DATATYPE kDoubleTypes[] = {DATATYPE_DWORD, DATATYPE_LONG, DATATYPE_FLOAT, DATATYPE_LBCD};

struct WordArea {
  const WCHAR* name;
  char code;
};
constexpr WordArea kWordAreas[] = {{u"IR", 'R'}, {u"HR", 'H'}, {u"AR", 'J'}, {u"LR", 'L'}, {u"DM", 'D'}};

struct Range {
  int first;
  int last;
  bool writable;
};

// The format must take area, first word, area, last word and type name, in that order.
void Add(CModelInfo& info, const WCHAR* format, const WCHAR* area, Range range, DATATYPE type) {
  CString text;
  text.Format(format, area, range.first, area, range.last, DataTypeName(type));
  info.AddHint(text, type, range.writable);
}

void AddWordAreaHints(CModelInfo& info, const WCHAR* area, Range range, int length) {
  for (const WCHAR* order : {u"L", u"H"}) {
    CString format;
    // Formatted twice: this pass inserts the order letter and turns the doubled percent signs into
    // "%s%d.02L-%s%03d.%02dL %s". The second pass fills in the range, as in "DM0.02L-DM999.58L"
    // before the type name.
    format.Format(u"%%s%%d.02%s-%%s%%03d.%%02d%s %%s", order, order);
    CString text;
    text.Format(format, area, range.first, area, range.last, length, DataTypeName(DATATYPE_STRING));
    info.AddHint(text, DATATYPE_STRING, range.writable);
  }
  Add(info, u"%s%d.0-%s%d.15 %s", area, range, DATATYPE_BOOLEAN);
  for (const DATATYPE type : kWordTypes) Add(info, u"%s%d-%s%d %s", area, range, type);
  // A 32-bit value takes two words, so in an area ending at 999 the last one starts at 998.
  const Range doubles{range.first, range.last - 1, range.writable};
  for (const DATATYPE type : kDoubleTypes) Add(info, u"%s%d-%s%d %s", area, doubles, type);
  for (const DATATYPE type : kWordTypes)
    Add(info, u"%s%d-%s%03d[r][c] %s", area, range, static_cast<DATATYPE>(type + kArrayDataTypeOffset));
  for (const DATATYPE type : kDoubleTypes)
    Add(info, u"%s%d-%s%03d[r][c] %s", area, doubles, static_cast<DATATYPE>(type + kArrayDataTypeOffset));
}

}  // namespace

bool FillHostLinkModelInfo(int index, CModelInfo& info) {
  // An index out of range leaves the record untouched.
  if (index < 0 || index >= kModelCount) return false;
  const auto model = static_cast<Model>(index);
  info.SetName(kNames[static_cast<std::size_t>(index)]);
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(0);
  info.SetMaxID(kHighestUnit);
  info.SetDefID(0);
  info.SetMaxDevices(kHighestUnit + 1);
  const bool smallAr = model == Model::C20H || model == Model::CQM1;
  for (const WordArea& area : kWordAreas) {
    const int highest = static_cast<int>(HighestWord(model, area.code));
    const int length = area.code == 'J' && smallAr ? 54 : kMaxStringLength;
    // A range has one writable flag, so the read-only part needs hints of its own.
    if (area.code == 'D' && model == Model::C20H) {
      AddWordAreaHints(info, area.name, {0, 999, true}, length);
      AddWordAreaHints(info, area.name, {1000, highest, false}, length);
    } else {
      AddWordAreaHints(info, area.name, {0, highest, true}, length);
    }
  }
  // Timers and counters share one range but appear twice: "RC" for the present value as a word or
  // its bits, "TC" for the completion flag.
  const Range counters{0, static_cast<int>(HighestWord(model, 'C')), true};
  Add(info, u"%s%d.0-%s%d.15 %s", u"RC", counters, DATATYPE_BOOLEAN);
  for (const DATATYPE type : kWordTypes) Add(info, u"%s%d-%s%d %s", u"RC", counters, type);
  Add(info, u"%s%d-%s%d %s", u"TC", counters, DATATYPE_BOOLEAN);
  return true;
}

}  // namespace nx::omron::hostlink
