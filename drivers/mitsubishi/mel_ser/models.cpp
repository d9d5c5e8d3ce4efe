/*
 * Builds the model record that the server shows for a series: the station limits and the address
 * hints a user picks from. FillSerialModelInfo walks the shared device table by index,
 * AddDeviceHints tries every value type on one device, and a HintWriter formats each hint and adds
 * it to the record. A device's class (string, value, word or bit device) decides which types get
 * hints and where their ranges end. The remaining functions check a station ID and translate model
 * names. Nothing is kept between calls.
 */
#include "drivers/mitsubishi/mel_ser/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/mitsubishi/common/melsec_serial_devices.h"

namespace nx::mitsubishi {
namespace {

constexpr int kMaxDevices = 32;
// The special range ends at 9255. A 16-point word must start 15 points before that, at 9240, and a
// 32-point long 31 before, at 9224, so that the last point it covers is still 9255.
constexpr int kSpecialLast = 9255;
constexpr int kSpecialLastWordStart = 9240;
constexpr int kSpecialLastLongStart = 9224;
// Nine decimal digits give at most 999999999, which fits an int, so the sum in
// IsValidSerialDeviceId cannot overflow.
constexpr int kMaxIdDigits = 9;

bool IsWordValueType(DATATYPE t) { return t == DATATYPE_SHORT || t == DATATYPE_WORD || t == DATATYPE_BCD; }
bool IsLongValueType(DATATYPE t) { return t == DATATYPE_LONG || t == DATATYPE_DWORD || t == DATATYPE_LBCD; }
// A float counts as a register value but has no bit form, so word devices hint it whole and bit
// devices give it no hint.
bool IsRegisterType(DATATYPE t) { return IsWordValueType(t) || IsLongValueType(t) || t == DATATYPE_FLOAT; }
bool IsBitFormType(DATATYPE t) { return t == DATATYPE_BOOLEAN || IsWordValueType(t); }

// The hints of one device.
class HintWriter {
 public:
  HintWriter(CModelInfo& info, const char* name, bool aSeries) : m_info(info), m_aSeries(aSeries) {
    // Widens the name one char at a time, which is right for ASCII names only.
    for (const char* c = name; *c != '\0'; ++c) m_name.push_back(static_cast<char16_t>(*c));
  }

  // "%s0-%s%d %s": the name twice, a number, the type.
  void Range(const WCHAR* format, int highest, DATATYPE type, bool writable = true) {
    // Format checks no types: a format must take two strings, an int (%d or %X) and a string, in
    // that order.
    CString text;
    text.Format(format, N(), N(), highest, DataTypeName(type));
    m_info.AddHint(text, type, writable);
  }
  // "%s9000-%s9255 %s": the name twice and the type.
  void Fixed(const WCHAR* format, DATATYPE type) {
    CString text;
    text.Format(format, N(), N(), DataTypeName(type));
    m_info.AddHint(text, type, false);
  }
  // "%s0.0-%s%d.0...%s0.15-%s%d.15 %s": the name twice and a number, twice, then the type.
  void Bits(const WCHAR* format, int first, int second, DATATYPE type, bool writable = true) {
    // The two numbers differ only for strings; the other callers pass the same end twice.
    CString text;
    text.Format(format, N(), N(), first, N(), N(), second, DataTypeName(type));
    m_info.AddHint(text, type, writable);
  }
  bool ASeries() const { return m_aSeries; }

 private:
  const WCHAR* N() const { return m_name.c_str(); }
  CModelInfo& m_info;
  std::u16string m_name;
  bool m_aSeries;
};

void AddBitDeviceHints(HintWriter& w, int d, int top, DATATYPE t) {
  const bool hex = MelsecSerialDeviceAt(d).hex;
  const bool m = d == kSerM || d == kSerSM;
  // SM shares the layout of M's hints below, but only M of the A series has the special range at
  // 9000.
  const bool special = d == kSerM && w.ASeries();
  // The distance from a value's first point to its last. With a top of 8191 a word can start no
  // later than 8176 and a long no later than 8160.
  const int less = IsLongValueType(t) ? 31 : 15;
  if (t == DATATYPE_BOOLEAN) {
    w.Range(hex ? u"%s0-%s%04X (Hex) %s" : u"%s0-%s%d %s", top, t);
    if (special) w.Fixed(u"%s9000-%s9255 %s", t);
    return;
  }
  // Floats, strings and the remaining types get no hint on a bit device.
  if (!IsWordValueType(t) && !IsLongValueType(t)) return;
  if (hex) {
    w.Range(u"%s0-%s%04X (Hex) %s", top - less, t);
    w.Range(u"%s0 [r][c]-%s%04X [r][c] (Hex) %s", top - less, t);
    return;
  }
  // The hints here and at the end differ only in the space before [r][c].
  if (m) {
    w.Range(u"%s0-%s%d %s", top - less, t);
    w.Range(u"%s0 [r][c]-%s%d [r][c] %s", top - less, t);
    if (!special) return;
    const bool wide = IsLongValueType(t);
    const int last = wide ? kSpecialLastLongStart : kSpecialLastWordStart;
    // Both ends have four digits, so %4d and %04d print alike. The false marks the hints
    // read-only.
    w.Range(wide ? u"%s9000-%s%4d %s" : u"%s9000-%s%04d %s", last, t, false);
    w.Range(wide ? u"%s9000 [r][c]-%s%4d [r][c] %s" : u"%s9000 [r][c]-%s%04d [r][c] %s", last, t, false);
    return;
  }
  w.Range(u"%s0-%s%d %s", top - less, t);
  w.Range(u"%s0[r][c]-%s%d[r][c] %s", top - less, t);
}

void AddWordDeviceHints(HintWriter& w, int d, int top, DATATYPE t) {
  const bool hex = MelsecSerialDeviceAt(d).hex;
  const bool special = d == kSerD && w.ASeries();
  if (IsRegisterType(t)) {
    w.Range(hex ? u"%s0-%s%X (Hex) %s" : u"%s0-%s%d %s", top, t);
    w.Range(hex ? u"%s0 [r][c]-%s%X [r][c] (Hex) %s" : u"%s0 [r][c]-%s%d [r][c] %s", top, t);
    if (special) {
      w.Range(u"%s9000-%s%d %s", kSpecialLast, t, false);
      w.Range(u"%s9000 [r][c]-%s%d [r][c] %s", kSpecialLast, t, false);
    }
  }
  if (IsBitFormType(t)) {
    w.Bits(hex ? u"%s0.0-%s%X.0...%s0.15-%s%X.15 (Hex) %s" : u"%s0.0-%s%d.0...%s0.15-%s%d.15 %s", top, top, t);
    if (special) w.Bits(u"%s9000.0-%s%d.0...%s9000.15-%s%d.15 %s", kSpecialLast, kSpecialLast, t, false);
  } else if (IsLongValueType(t)) {
    // A 32-bit value with a bit number covers two registers, so its last start is one below the
    // top; in the special range that is 9254, whose second register is 9255.
    w.Bits(hex ? u"%s0.0-%s%X.0...%s0.31-%s%X.31 (Hex) %s" : u"%s0.0-%s%d.0...%s0.31-%s%d.31 %s", top - 1, top - 1, t);
    if (special) w.Bits(u"%s9000.0-%s%d.0...%s9000.31-%s%d.31 %s", kSpecialLast - 1, kSpecialLast - 1, t, false);
  }
}

void AddDeviceHints(CModelInfo& info, int d, bool aSeries) {
  const MelsecSerialDeviceRow& row = MelsecSerialDeviceAt(d);
  HintWriter w(info, row.name, aSeries);
  const int top = SerialHighestOf(d, aSeries);
  // Counts through the enumerators, so it relies on DATATYPE_STRING coming first and DATATYPE_DATE
  // last. A type that the device cannot hold simply adds nothing.
  for (int type = DATATYPE_STRING; type <= DATATYPE_DATE; ++type) {
    const auto t = static_cast<DATATYPE>(type);
    // The order of these tests matters: a string device gets string hints alone, and a value
    // device 16-bit hints alone, before the word and bit rules are tried.
    if (IsSerialStringDevice(d)) {
      if (t == DATATYPE_STRING) {
        w.Bits(row.hex ? u"%s0.2-%s%X.2...%s0.128-%s%X.128 %s" : u"%s0.2-%s%d.2...%s0.128-%s%d.128 %s", top - 1,
               top - 64, t);
      }
    } else if (IsSerialValueDevice(d)) {
      if (IsWordValueType(t)) {
        w.Range(u"%s0-%s%d %s", top, t);
        w.Range(u"%s0 [r][c]-%s%d [r][c] %s", top, t);
      }
    } else if (IsSerialWordDevice(d)) {
      AddWordDeviceHints(w, d, top, t);
    } else {
      AddBitDeviceHints(w, d, top, t);
    }
  }
}

}  // namespace

// Compares both names in ASCII upper case. The result is the index that FillSerialModelInfo takes
// and that is compared with kSerialASeries.
int SerialModelIndex(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (std::size_t i = 0; i < kSerialModelNames.size(); ++i) {
    if (kit::UpperAscii(kSerialModelNames[i]) == upper) return static_cast<int>(i);
  }
  return -1;
}

bool FillSerialModelInfo(int index, CModelInfo& info) {
  // Leaves the record untouched when the index is refused.
  if (index < 0 || index >= kSerialModelCount) return false;
  // A string_view promises no terminating zero, so the name is copied before c_str() is used.
  const std::u16string name(kSerialModelNames[static_cast<std::size_t>(index)]);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(0);
  info.SetMaxID(kHighestStation);
  info.SetDefID(0);
  info.SetMaxDevices(kMaxDevices);
  const bool aSeries = index == kSerialASeries;
  // The A series takes the first rows of the shared table, so a device that only the Q series has
  // must stand after them.
  const int devices = aSeries ? kMelsecSerialADevices : kMelsecSerialDeviceCount;
  for (int d = 0; d < devices; ++d) AddDeviceHints(info, d, aSeries);
  return true;
}

bool IsValidSerialDeviceId(std::u16string_view id) {
  int value = 0;
  int digits = 0;
  for (const char16_t c : id) {
    // Reading stops at the first other character: "12abc" counts as 12 and passes, "32" is too
    // high, and "" and "-1" fail for want of a leading digit.
    if (c < u'0' || c > u'9' || digits == kMaxIdDigits) break;
    value = value * 10 + (c - u'0');
    ++digits;
  }
  return digits > 0 && value <= kHighestStation;
}

// An unknown name comes back as the caller's own view, so the result must not outlive the text
// passed in.
std::u16string_view NewSerialModelName(std::u16string_view name) {
  if (kit::UpperAscii(name) == kit::UpperAscii(u"Mitsubishi A Series")) return kSerialModelNames[kSerialASeries];
  return name;
}

}  // namespace nx::mitsubishi
