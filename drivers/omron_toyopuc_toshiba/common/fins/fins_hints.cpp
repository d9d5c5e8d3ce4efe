/*
 * Builds the address hints a user sees for a controller model and fills in the model's basic
 * properties. `FillFinsModelInfo` finds the model, `AddFinsHints` walks its family's areas, and
 * `AddAreaHints` decides by area kind which types, bits, strings and arrays to list. `AreaHints`
 * then formats each line and adds it to the `CModelInfo` with its type and the area's writability.
 * Lines are added in the order of the area table and of the calls here.
 */
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_hints.h"

#include <algorithm>
#include <string>

#include "common/contract/model_info.h"
#include "drivers/vallib_3/services.h"

namespace nx::omron {
namespace {

constexpr int kMaxDevices = 32;
// Types that fill one word, so their ranges run to the area's highest address.
constexpr DATATYPE kWords[] = {DATATYPE_WORD, DATATYPE_SHORT, DATATYPE_BCD};
// Types of 32 bits, which take two addresses in a word area but one in a wide area.
constexpr DATATYPE kWide[] = {DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_LBCD, DATATYPE_FLOAT};

// Expects a scalar type; an array type would be shifted a second time.
DATATYPE ArrayOf(DATATYPE type) { return static_cast<DATATYPE>(type + kArrayDataTypeOffset); }

// Builds one area's hint lines: `%Z` in a pattern stands for the address zero in the area's
// digit width and `%M` for the highest address in it.
class AreaHints {
 public:
  AreaHints(CModelInfo& info, const FinsArea& area, std::int32_t highest, bool writable)
      : m_info(info), m_name(area.name), m_highest(highest), m_width(DigitsOf(highest)), m_writable(writable) {}

  // `pattern` with %Z and %M replaced, then formatted with the name (twice), the highest
  // address (given or shifted) and the type's name.
  void Range(const std::u16string& pattern, DATATYPE type, std::int32_t highest) {
    // First pass: only %Z and %M are expanded, and other specifiers such as %s are copied for
    // `Format` below. With width 4, "%Z-%M %s" becomes "%s0000-%s%04d %s", which for DM and 6655
    // gives DM0000-DM6655 and the type's name.
    std::u16string format;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] == u'Z') {
        format += u"%s" + std::u16string(static_cast<std::size_t>(m_width), u'0');
        ++i;
      } else if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] == u'M') {
        // Writes the width as one character, which holds because `DigitsOf` returns 1 to 5.
        format += u"%s%0" + std::u16string(1, static_cast<char16_t>(u'0' + m_width)) + u"d";
        ++i;
      } else {
        format += pattern[i];
      }
    }
    CString text;
    // The name is a view, which promises no terminating zero, so it is copied to get a C string
    // for `Format`.
    const std::u16string name(m_name);
    // The pattern must use exactly these arguments in this order: name, name, number, type name.
    text.Format(format.c_str(), name.c_str(), name.c_str(), static_cast<int>(highest), GetDataTypeName(type));
    m_info.AddHint(text, type, m_writable);
  }
  void Range(const std::u16string& pattern, DATATYPE type) { Range(pattern, type, m_highest); }
  void Scalar(DATATYPE type, std::int32_t highest) { Range(u"%Z-%M %s", type, highest); }
  void Array(DATATYPE type) { Range(u"%Z-%M[r][c] %s", ArrayOf(type), m_highest); }
  // The name alone with the type.
  void NameOnly(DATATYPE type) {
    CString text;
    const std::u16string name(m_name);
    text.Format(u"%s %s", name.c_str(), GetDataTypeName(type));
    m_info.AddHint(text, type, m_writable);
  }
  // A line whose format takes the name, the name and the type (no number).
  void Plain(const std::u16string& format, DATATYPE type) {
    CString text;
    const std::u16string name(m_name);
    text.Format(format.c_str(), name.c_str(), name.c_str(), GetDataTypeName(type));
    m_info.AddHint(text, type, m_writable);
  }
  // The bits 0 to 15 of every word.
  void Bits() {
    const std::u16string zero = u"%s" + std::u16string(static_cast<std::size_t>(m_width), u'0');
    const std::u16string max = u"%s%0" + std::u16string(1, static_cast<char16_t>(u'0' + m_width)) + u"d";
    // The format names the area four times and the highest address twice, so the arguments below
    // repeat in that order. For IR up to 63 the line reads IR00.00-IR63.00 ... IR00.15-IR63.15 and
    // the type's name.
    const std::u16string format = zero + u".00-" + max + u".00 ... " + zero + u".15-" + max + u".15  %s";
    CString text;
    const std::u16string name(m_name);
    const int highest = static_cast<int>(m_highest);
    text.Format(format.c_str(), name.c_str(), name.c_str(), highest, name.c_str(), name.c_str(), highest,
                GetDataTypeName(DATATYPE_BOOLEAN));
    m_info.AddHint(text, DATATYPE_BOOLEAN, m_writable);
  }
  void Strings(int maxLength) {
    // Adds one line for each byte order suffix. LR up to 63 with a longest string of 128 gives
    // LR00.002L-LR63.128L, then the same with H.
    for (const char16_t order : {u'L', u'H'}) {
      CString text;
      const std::u16string name(m_name);
      std::u16string format = u"%s" + std::u16string(static_cast<std::size_t>(m_width), u'0') + u".002" +
                              std::u16string(1, order) + u"-%s%0" +
                              std::u16string(1, static_cast<char16_t>(u'0' + m_width)) + u"d.%03d" +
                              std::u16string(1, order) + u" %s";
      text.Format(format.c_str(), name.c_str(), name.c_str(), static_cast<int>(m_highest), maxLength,
                  GetDataTypeName(DATATYPE_STRING));
      m_info.AddHint(text, DATATYPE_STRING, m_writable);
    }
  }
  void BankedStrings(int maxLength, int highestBank) {
    // %04d is a minimum width, so a highest address of 32767 still prints in full beside the
    // four-digit zero.
    for (const WCHAR* format : {u"%s00:0000.002L-%s%02d:%04d.%03dL %s", u"%s00:0000.002H-%s%02d:%04d.%03dH %s"}) {
      CString text;
      const std::u16string name(m_name);
      text.Format(format, name.c_str(), name.c_str(), highestBank, static_cast<int>(m_highest), maxLength,
                  GetDataTypeName(DATATYPE_STRING));
      m_info.AddHint(text, DATATYPE_STRING, m_writable);
    }
  }
  void Banked(const WCHAR* format, DATATYPE type, int highestBank) {
    CString text;
    const std::u16string name(m_name);
    text.Format(format, name.c_str(), name.c_str(), highestBank, static_cast<int>(m_highest), GetDataTypeName(type));
    m_info.AddHint(text, type, m_writable);
  }
  std::int32_t Highest() const { return m_highest; }

 private:
  CModelInfo& m_info;
  std::u16string_view m_name;
  std::int32_t m_highest;
  int m_width;
  bool m_writable;
};

bool TakesStringsIn(const FinsDialect& dialect, const FinsArea& area) {
  using K = FinsAreaKind;
  // Under this rule the area list below doesn't apply, so timers, counters and CIO lose their
  // string hints.
  if (dialect.stringsInDmAndEmOnly) return area.kind == K::Dm || area.kind == K::Em;
  return area.kind == K::Cio || area.kind == K::Timer || area.kind == K::Counter || area.kind == K::Dm ||
         area.kind == K::Em || area.kind == K::Lr || area.kind == K::Hr || area.kind == K::Ar || area.kind == K::G ||
         area.kind == K::Work;
}

// The longest string a hint shows: the driver's longest, or, in the C family's small link,
// holding and auxiliary areas, the whole area (two bytes a word from address 0 to the highest).
int StringHintLength(const FinsDialect& dialect, FinsFamily family, const FinsArea& area, std::int32_t highest) {
  using K = FinsAreaKind;
  if (family == FinsFamily::C && (area.kind == K::Lr || area.kind == K::Hr || area.kind == K::Ar)) {
    // HR up to 99 holds 2 * 99 + 2 = 200 bytes, so 200 is shown where the driver's longest is 512,
    // but 128 where that is 128.
    return std::min(2 * static_cast<int>(highest) + 2, dialect.stringHintLength);
  }
  return dialect.stringHintLength;
}

void AddEmHints(AreaHints& hints, const FinsModel& model, bool strings, int stringLength) {
  // A model without banks has -1 here, which would otherwise be printed as the bank number.
  const int bank = model.highestBank < 0 ? 0 : model.highestBank;
  for (const DATATYPE type : kWords) {
    hints.Range(u"%s0000-%s%04d %s", type);
    hints.Banked(u"%s00:0000-%s%02d:%04d %s", type, bank);
  }
  for (const DATATYPE type : kWide) {
    // A 32-bit value starting at the last word would run past the area, so this range ends one
    // lower: 6142 for a highest address of 6143.
    hints.Range(u"%s0000-%s%04d %s", type, hints.Highest() - 1);
    hints.Banked(u"%s00:0000-%s%02d:%04d %s", type, bank);
  }
  // These patterns have no number, so they go through `Plain`; `Range` would pass the address
  // where the last %s expects the type's name.
  hints.Plain(u"%sxxxxx.00-%sxxxxx.15 %s", DATATYPE_BOOLEAN);
  hints.Plain(u"%sxx:xxxxx.00-%sxx:xxxxx.15 %s", DATATYPE_BOOLEAN);
  if (strings) {
    hints.Strings(stringLength);
    hints.BankedStrings(stringLength, bank);
  }
  for (const DATATYPE type : kWords) {
    hints.Range(u"%s0000-%s%04d[r][c] %s", ArrayOf(type));
    hints.Banked(u"%s00:0000-%s%02d:%04d[r][c] %s", ArrayOf(type), bank);
  }
  for (const DATATYPE type : kWide) {
    hints.Range(u"%s0000-%s%04d[r][c] %s", ArrayOf(type));
    hints.Banked(u"%s00:0000-%s%02d:%04d[r][c] %s", ArrayOf(type), bank);
  }
}

void AddAreaHints(const FinsDialect& dialect, const FinsModel& model, const FinsArea& area, std::int32_t highest,
                  CModelInfo& info) {
  using K = FinsAreaKind;
  AreaHints hints(info, area, highest, area.writable);
  const bool strings = TakesStringsIn(dialect, area);
  const int stringLength = StringHintLength(dialect, model.family, area, highest);
  switch (area.kind) {
    case K::Timer:
    case K::Counter:
      for (const DATATYPE type : kWords) hints.Scalar(type, highest);
      // Asks the dialect rather than the area, so that the TC bits appear for the serial driver.
      if (BitCodeOf(dialect, model.family, area) != kNoBitCode) {
        hints.Range(u"%Z.00-%M.15 %s", DATATYPE_BOOLEAN);
      }
      for (const DATATYPE type : kWords) hints.Array(type);
      if (strings) hints.Strings(stringLength);
      return;
    case K::TimerStatus:
    case K::CounterStatus:
    case K::TransitionFlag:
    case K::StepStatus:
    case K::Action:
    case K::Task:
      hints.Scalar(DATATYPE_BOOLEAN, highest);
      return;
    case K::Tr:
      // As a word the area is addressed by its name alone; a number after the name picks a bit.
      hints.NameOnly(DATATYPE_WORD);
      hints.NameOnly(DATATYPE_SHORT);
      hints.Range(u"%s0-%s%01d %s", DATATYPE_BOOLEAN);
      return;
    case K::Em:
      AddEmHints(hints, model, strings, stringLength);
      return;
    default:
      break;
  }
  // Each address of a wide area holds 32 bits itself, so the range keeps the full highest address
  // and no 16-bit types are listed.
  if (area.IsWide()) {
    for (const DATATYPE type : kWide) hints.Scalar(type, highest);
    for (const DATATYPE type : kWide) hints.Array(type);
    return;
  }
  // In the CV family these are single items: no 32-bit types, bits, strings or arrays.
  if (model.family == FinsFamily::CV &&
      (area.kind == K::Step || area.kind == K::IndexRegister || area.kind == K::DataRegister)) {
    for (const DATATYPE type : kWords) hints.Scalar(type, highest);
    return;
  }
  for (const DATATYPE type : kWords) hints.Scalar(type, highest);
  for (const DATATYPE type : kWide) hints.Scalar(type, highest - 1);
  // The CV data registers have returned above, so this concerns the CS family's, which have no bit
  // code but do take arrays.
  const bool dataRegister = area.kind == K::DataRegister;
  if (!dataRegister) {
    hints.Bits();
    if (strings) hints.Strings(stringLength);
  }
  for (const DATATYPE type : kWords) hints.Array(type);
  for (const DATATYPE type : kWide) hints.Array(type);
}

}  // namespace

void AddFinsHints(const FinsDialect& dialect, const FinsModel& model, CModelInfo& info) {
  const std::span<const FinsArea> areas = FamilyAreas(model.family);
  for (std::size_t i = 0; i < areas.size(); ++i) {
    // Skips `kNoArea`, which is negative, and would also skip an area whose highest address is 0.
    // The same `i` indexes the area table and the model's `highest`.
    if (model.highest[i] > 0) AddAreaHints(dialect, model, areas[i], model.highest[i], info);
  }
}

bool FillFinsModelInfo(const FinsDialect& dialect, int index, const WCHAR* defaultId, CModelInfo& info) {
  const FinsModel* model = FinsModelAt(dialect, index);
  // An index outside the dialect's list leaves `info` untouched, so a caller can count up from 0
  // until this returns false.
  if (model == nullptr) return false;
  const std::u16string name(model->name);
  info.SetName(name.c_str());
  info.SetMaxDevices(kMaxDevices);
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetDefStringID(defaultId);
  AddFinsHints(dialect, *model, info);
  return true;
}

}  // namespace nx::omron
