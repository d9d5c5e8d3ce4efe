#include "drivers/plc_protocols/common/westronics/address_hints.h"

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "platform/mfc/cstring.h"

namespace nx::westronics {
namespace {

constexpr int kLastCoil = 65535;
constexpr int kSm100FirstPoint = 9;
constexpr int kSm100LastPoint = 108;

struct Span {
  WCHAR area;
  int first;  // 0-based
  int last;
};

void Add(CModelInfo& info, DATATYPE type, bool readWrite, const WCHAR* format, auto... args) {
  CString text;
  text.Format(format, args...);
  info.AddHint(text, type, readWrite);
}

void AddValue(CModelInfo& info, const Span& s, DATATYPE type, bool withArray) {
  Add(info, type, false, u"%c%05d-%c%05d %s", s.area, s.first + 1, s.area, s.last + 1, DataTypeName(type));
  if (withArray) {
    Add(info, type, false, u"%c%05d-%c%05d [r][c] %s", s.area, s.first + 1, s.area, s.last + 1, DataTypeName(type));
  }
}

void AddWords(CModelInfo& info, const Span& s) {
  const int first = s.first + 1;
  const int last = s.last + 1;
  Add(info, DATATYPE_BOOLEAN, false, u"%c%05d.0-%c%05d.0...%c%05d.15-%c%05d.15 %s", s.area, first, s.area, last, s.area,
      first, s.area, last, DataTypeName(DATATYPE_BOOLEAN));
  AddValue(info, s, DATATYPE_SHORT, true);
  AddValue(info, s, DATATYPE_WORD, true);
}

// Series 1200 and 1600 on a serial line show Long before DWord.
bool LongFirst(Model model, Grammar grammar) {
  return grammar == Grammar::Serial && (model == Model::Series1200 || model == Model::Series1600);
}

void AddArea(CModelInfo& info, Model model, Grammar grammar, WCHAR area) {
  const auto digit = static_cast<std::uint8_t>(area - u'0');
  const std::span<const RegisterRange> ranges = RangesOf(model, digit, true);
  for (const RegisterRange& r : ranges) {
    if (r.width == 16) AddWords(info, {area, static_cast<int>(r.first), static_cast<int>(r.last)});
  }
  for (const RegisterRange& r : ranges) {
    const Span s{area, static_cast<int>(r.first), static_cast<int>(r.last)};
    if (r.kind == RangeKind::Float) AddValue(info, s, DATATYPE_FLOAT, true);
    if (r.kind != RangeKind::DWord) continue;
    const bool longFirst = LongFirst(model, grammar);
    AddValue(info, s, longFirst ? DATATYPE_LONG : DATATYPE_DWORD, true);
    AddValue(info, s, longFirst ? DATATYPE_DWORD : DATATYPE_LONG, true);
  }
  if (model == Model::SM100) AddValue(info, {area, kSm100FirstPoint, kSm100LastPoint}, DATATYPE_FLOAT, false);
}

}  // namespace

void AddAddressHints(CModelInfo& info, Model model, Grammar grammar) {
  for (const WCHAR area : {u'0', u'1'}) {
    Add(info, DATATYPE_BOOLEAN, area == u'0', u"%c%05d-%c%05d %s", area, 1, area, kLastCoil + 1,
        DataTypeName(DATATYPE_BOOLEAN));
  }
  if (model == Model::SV180v2) {
    AddValue(info, {u'4', 0, kLastCoil - 1}, DATATYPE_FLOAT, true);
    return;
  }
  AddArea(info, model, grammar, u'3');
  AddArea(info, model, grammar, u'4');
}

}  // namespace nx::westronics
