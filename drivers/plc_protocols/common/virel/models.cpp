/*
 * Finds a model by name or index, maps renamed models to their present names and publishes the
 * address hints of a model. For the hints, AddAddressHints walks a fixed table of groups and picks
 * the model's ranges that match each one. Each merged range then goes to AddRangeHints once per
 * data type of the group, and that function chooses the text's format by letter, kind and type.
 * The hints therefore come out in the order of the group table, then of the ranges, then of the
 * group's types.
 */
#include "drivers/plc_protocols/common/virel/models.h"

#include <algorithm>

#include "common/contract/model_info.h"
#include "platform/mfc/cstring.h"
#include "platform/text/compare.h"

namespace nx::virel {
namespace {

// Both renames return this as a view; it points at a literal, so the view stays valid for the
// whole run.
constexpr std::u16string_view kR4 = u"R4 Series";

// One hint group: the merged ranges of a letter, kind and range type, with its hint types.
struct HintGroup {
  char16_t letter;
  char16_t kind;
  // Compared with a range's default type, which is how the C registers split into two groups: WORD
  // for the 16-bit ones and DWORD for the 32-bit ones.
  DATATYPE rangeType;
  std::span<const DATATYPE> types;
};

constexpr DATATYPE kBooleanOnly[] = {DATATYPE_BOOLEAN};
constexpr DATATYPE kWordTypes[] = {DATATYPE_SHORT, DATATYPE_WORD,  DATATYPE_LONG,   DATATYPE_DWORD,  DATATYPE_BCD,
                                   DATATYPE_LBCD,  DATATYPE_FLOAT, DATATYPE_DOUBLE, DATATYPE_BOOLEAN};
constexpr DATATYPE kCounterTypes[] = {DATATYPE_DWORD, DATATYPE_LONG, DATATYPE_FLOAT, DATATYPE_DOUBLE, DATATYPE_BOOLEAN};
constexpr DATATYPE kDataTypes[] = {DATATYPE_BOOLEAN, DATATYPE_SHORT, DATATYPE_WORD,  DATATYPE_LONG,   DATATYPE_DWORD,
                                   DATATYPE_BCD,     DATATYPE_LBCD,  DATATYPE_FLOAT, DATATYPE_STRING, DATATYPE_DOUBLE};

const HintGroup kHintGroups[] = {
    {u'S', kCoil, DATATYPE_BOOLEAN, kBooleanOnly},    {u'X', kDiscreteInput, DATATYPE_BOOLEAN, kBooleanOnly},
    {u'Y', kCoil, DATATYPE_BOOLEAN, kBooleanOnly},    {u'M', kCoil, DATATYPE_BOOLEAN, kBooleanOnly},
    {u'C', kCoil, DATATYPE_BOOLEAN, kBooleanOnly},    {u'C', kRegister, DATATYPE_WORD, kWordTypes},
    {u'C', kRegister, DATATYPE_DWORD, kCounterTypes}, {u'T', kCoil, DATATYPE_BOOLEAN, kBooleanOnly},
    {u'T', kRegister, DATATYPE_WORD, kWordTypes},     {u'D', kRegister, DATATYPE_WORD, kDataTypes},
};

// The text is formatted printf-style, so the arguments must match the conversions in `format` in
// number, order and type.
template <typename... Args>
void Hint(CModelInfo& info, DATATYPE type, bool flag, const WCHAR* format, const Args&... args) {
  CString text;
  text.Format(format, args...);
  info.AddHint(text, type, flag);
}

void AddRangeHints(CModelInfo& info, char16_t letter, char16_t kind, MergedRange range, DATATYPE type) {
  const WCHAR* name = DataTypeName(type);
  const int lo = range.first;
  const int hi = range.last;
  // Contacts of counters and timers carry the kind letter in the hint: T from 0 to 255 starts the
  // text "To0-To255". Without it the hint would name the register instead.
  if (kind != kRegister && (letter == u'C' || letter == u'T')) {
    const char16_t k = u'o';
    Hint(info, type, true, u"%c%c%d-%c%c%d%s%s", letter, k, lo, letter, k, hi, u" ", name);
    Hint(info, type, true, u"%c%c%d-%c%c%d%s%s", letter, k, lo, letter, k, hi, u" [r][c] ", name);
    return;
  }
  if (kind != kRegister) {
    // %o prints the element number in octal, as X and Y are addressed: a last element of 127 is
    // shown as X177.
    const WCHAR* format = letter == u'X' || letter == u'Y' ? u"%c%o-%c%o%s%s (octal)" : u"%c%d-%c%d%s%s";
    Hint(info, type, true, format, letter, lo, letter, hi, u" ", name);
    Hint(info, type, true, format, letter, lo, letter, hi, u" [r][c] ", name);
    return;
  }
  if (type == DATATYPE_BOOLEAN) {
    // C registers above 199 are 32 bits wide, so their bits run to 31 instead of 15.
    const WCHAR* format =
        letter == u'C' && lo > 199 ? u"%c%d.0-%c%d.0...%c%d.31-%c%d.31 %s" : u"%c%d.0-%c%d.0...%c%d.15-%c%d.15 %s";
    Hint(info, type, false, format, letter, lo, letter, hi, letter, lo, letter, hi, name);
    return;
  }
  if (type == DATATYPE_STRING) {
    // A string takes two characters per register, so 32 characters fill 16 registers and the last
    // one can start 15 before the end: for D0 to D7999 the long form ends with "D7984.32H".
    for (const WCHAR* format : {u"%c%d.2H-%c%d.2H...%c%d.%dH-%c%d.%dH %s", u"%c%d.2L-%c%d.2L...%c%d.%dL-%c%d.%dL %s"}) {
      Hint(info, type, false, format, letter, lo, letter, hi, letter, lo, 32, letter, hi - 15, 32, name);
    }
    return;
  }
  Hint(info, type, false, u"%c%d-%c%d %s", letter, lo, letter, hi, name);
  Hint(info, type, true, u"%c%d-%c%d%s%s", letter, lo, letter, hi, u" [r][c] ", name);
}

}  // namespace

int ModelIndexOf(std::span<const ModelEntry> models, std::u16string_view name) {
  for (std::size_t i = 0; i < models.size(); ++i) {
    if (text::CompareNoCase(models[i].name, name) == 0) return static_cast<int>(i);
  }
  return -1;
}

Model ModelAt(std::span<const ModelEntry> models, int index) {
  // `models` must not be empty, because front() is the fallback. The sign is tested before the
  // cast: -1, ModelIndexOf's answer for an unknown name, would otherwise become a huge position.
  // Here it gives the first model.
  return index >= 0 && static_cast<std::size_t>(index) < models.size() ? models[static_cast<std::size_t>(index)].model
                                                                       : models.front().model;
}

std::optional<std::u16string_view> SerialModelRename(std::u16string_view name) {
  if (name == u"R5 Series") return kR4;
  return std::nullopt;
}

std::optional<std::u16string_view> EthernetModelRename(std::u16string_view name) {
  if (name == u"R1 Series" || name == u"R2 Series" || name == u"R3 Series" || name == u"R5 Series") return kR4;
  return std::nullopt;
}

void AddAddressHints(CModelInfo& info, Model model) {
  for (const HintGroup& group : kHintGroups) {
    for (const AddressRange& row : RangesOf(model)) {
      if (row.letter != group.letter || row.kind != group.kind || row.defaultType != group.rangeType) continue;
      // If rows 0-99 and 100-199 merge into 0-199, the first row gives the hints for both and the
      // second is passed over, since it starts at 100 and not at 0.
      const MergedRange merged = MergedRangeOf(model, row);
      if (merged.first != row.first) continue;  // a row inside a merged range already hinted
      for (const DATATYPE type : group.types) AddRangeHints(info, row.letter, row.kind, merged, type);
    }
  }
}

}  // namespace nx::virel
