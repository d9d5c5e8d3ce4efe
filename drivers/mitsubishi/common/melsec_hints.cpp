/*
 * Fills a CModelInfo with the address ranges a device offers for one data type. The longer
 * AddMelsecHints overload builds a DeviceHints for the device and type, then hands it to one of
 * four helpers according to the kind of device: text, bit, current value or register. The helper
 * picks a format string and lowers the highest number so that a value starting at the last address
 * shown still fits. Format strings and arguments are matched only by position, so each format must
 * fit the DeviceHints method it is passed to.
 */
#include "drivers/mitsubishi/common/melsec_hints.h"

#include <string>

#include "common/contract/model_info.h"

namespace nx::mitsubishi {
namespace {

constexpr bool kReadWrite = true;
constexpr bool kReadOnly = false;
constexpr std::int32_t kWordSpan = 15;
constexpr std::int32_t kLongSpan = 31;
constexpr std::int32_t kLongestTextWords = 64;

bool IsWordType(DATATYPE t) { return t == DATATYPE_SHORT || t == DATATYPE_WORD || t == DATATYPE_BCD; }
bool IsLongInteger(DATATYPE t) { return t == DATATYPE_LONG || t == DATATYPE_DWORD || t == DATATYPE_LBCD; }
// Float counts here but not in IsLongInteger, so it gets register ranges without the bit forms and
// no range on bit devices.
bool IsFourBytes(DATATYPE t) { return IsLongInteger(t) || t == DATATYPE_FLOAT; }

// Adds one device's lines for one type.
class DeviceHints {
 public:
  DeviceHints(CModelInfo& info, int device, DATATYPE type, bool arrays)
      : m_info(info), m_name(NameOf(device)), m_type(type), m_typeName(GetDataTypeName(type)), m_arrays(arrays) {}

  // A range: the name twice, a number, the type.
  void One(const WCHAR* format, std::int32_t number, bool readWrite = kReadWrite) {
    CString text;
    text.Format(format, m_name.c_str(), m_name.c_str(), static_cast<int>(number), m_typeName);
    m_info.AddHint(text, m_type, readWrite);
  }
  // A range of registers or words, then its array form where the model shows one: " [r][c]"
  // before the base and the type.
  void Range(const WCHAR* format, std::int32_t number, bool readWrite = kReadWrite) {
    One(format, number, readWrite);
    if (!m_arrays) return;
    std::u16string array(format);
    // The hex ending is looked for first so that the array mark lands ahead of it: "%s0-%s%X (Hex)
    // %s" becomes "%s0-%s%X [r][c] (Hex) %s". Testing for " %s" alone would put the mark between
    // the base and the type.
    const std::size_t at = array.rfind(array.ends_with(u" (Hex) %s") ? u" (Hex) %s" : u" %s");
    array.insert(at, u" [r][c]");
    One(array.c_str(), number, readWrite);
  }
  // Two ranges: the name twice and a number, twice, then the type.
  void Two(const WCHAR* format, std::int32_t first, std::int32_t second, bool readWrite = kReadWrite) {
    CString text;
    text.Format(format, m_name.c_str(), m_name.c_str(), static_cast<int>(first), m_name.c_str(), m_name.c_str(),
                static_cast<int>(second), m_typeName);
    m_info.AddHint(text, m_type, readWrite);
  }
  // A range with a fixed start and end: the name twice and the type.
  void Fixed(const WCHAR* format, bool readWrite) {
    CString text;
    text.Format(format, m_name.c_str(), m_name.c_str(), m_typeName);
    m_info.AddHint(text, m_type, readWrite);
  }

 private:
  static std::u16string NameOf(int device) {
    const char* name = MelsecDeviceAt(device).name;
    return {name, name + std::char_traits<char>::length(name)};
  }

  CModelInfo& m_info;
  const std::u16string m_name;
  const DATATYPE m_type;
  // Only the pointer is kept, so the text from GetDataTypeName has to outlive this object; the
  // device name is held as a string of its own.
  const WCHAR* const m_typeName;
  const bool m_arrays;
};

void BitDeviceHints(DeviceHints& hints, int device, DATATYPE type, MelsecSeries series, std::int32_t highest) {
  if (type != DATATYPE_BOOLEAN && !IsWordType(type) && !IsLongInteger(type)) return;
  // A word covers 16 points and a long 32, so the last start moves down by 15 or 31. With a
  // highest of 8191, Boolean ends at 8191, Word at 8176 and Long at 8160.
  const std::int32_t last = highest - (IsWordType(type) ? kWordSpan : (IsLongInteger(type) ? kLongSpan : 0));
  const WCHAR* format = u"%s0-%s%d %s";
  if (IsOctal(device, series)) {
    format = u"%s0-%s%03o (Octal) %s";
  } else if (MelsecDeviceAt(device).hex) {
    format = u"%s0-%s%03X (Hex) %s";
  }
  if (type == DATATYPE_BOOLEAN) {
    hints.One(format, last);
  } else {
    hints.Range(format, last);
  }
  const auto special = SpecialRangeOf(device, series);
  if (!special) return;
  // The special range is shortened in the same way: a last point of 9255 gives 9240 for a word.
  // Its start, 9000 or 8000, is written into the format, so only the end comes from
  // SpecialRangeOf.
  const std::int32_t specialLast =
      special->last - (IsWordType(type) ? kWordSpan : (IsLongInteger(type) ? kLongSpan : 0));
  hints.One(series == MelsecSeries::A ? u"%s9000-%s%d %s" : u"%s8000-%s%d %s", specialLast, kReadOnly);
}

void CurrentValueHints(DeviceHints& hints, int device, DATATYPE type, MelsecSeries series, std::int32_t highest) {
  // Each number names a whole current value, not one register of several, so nothing is taken off
  // the highest.
  if (IsWordType(type)) hints.Range(u"%s0-%s%d %s", highest);
  const bool fxCounters = device == kDevCN && series == MelsecSeries::FX3U;
  if (fxCounters && IsLongInteger(type)) hints.Fixed(u"%s200-%s255 %s", kReadOnly);
}

void RegisterHints(DeviceHints& hints, int device, DATATYPE type, MelsecSeries series, std::int32_t highest) {
  const bool hex = MelsecDeviceAt(device).hex;
  const auto special = SpecialRangeOf(device, series);
  const bool onA = series == MelsecSeries::A;
  if (IsWordType(type) || IsFourBytes(type)) {
    // A four-byte value fills its register and the next one, so it can start no later than one
    // below the highest: 12286 for 12287.
    const std::int32_t less = IsFourBytes(type) ? 1 : 0;
    hints.Range(hex ? u"%s0-%s%X (Hex) %s" : u"%s0-%s%d %s", highest - less);
    if (special) hints.One(onA ? u"%s9000-%s%d %s" : u"%s8000-%s%d %s", special->last - less, kReadOnly);
  }
  if (type == DATATYPE_BOOLEAN || IsWordType(type)) {
    hints.Two(hex ? u"%s0.0-%s%X.0...%s0.15-%s%X.15 (Hex) %s" : u"%s0.0-%s%d.0...%s0.15-%s%d.15 %s", highest, highest);
    if (special) {
      hints.Two(onA ? u"%s9000.0-%s%d.0...%s9000.15-%s%d.15 %s" : u"%s8000.0-%s%d.0...%s8000.15-%s%d.15 %s",
                special->last, special->last, kReadOnly);
    }
  }
  if (IsLongInteger(type)) {
    // Bits 0 to 31 run across two registers, which is why both ends use the highest less one,
    // while the 16-bit form above uses the highest itself.
    hints.Two(hex ? u"%s0.0-%s%X.0...%s0.31-%s%X.31 (Hex) %s" : u"%s0.0-%s%d.0...%s0.31-%s%d.31 %s", highest - 1,
              highest - 1);
    if (special) {
      hints.Two(onA ? u"%s9000.0-%s%d.0...%s9000.31-%s%d.31 %s" : u"%s8000.0-%s%d.0...%s8000.31-%s%d.31 %s",
                special->last - 1, special->last - 1, kReadOnly);
    }
  }
}

void TextHints(DeviceHints& hints, int device, DATATYPE type, std::int32_t highest) {
  if (type != DATATYPE_STRING) return;
  // The two ends belong to the shortest and the longest text. For a highest of 12287 they are
  // 12286 with 2 characters and 12223 with 128, whose 64 words run up to 12286.
  hints.Two(MelsecDeviceAt(device).hex ? u"%s0.2-%s%X.2...%s0.128-%s%X.128 %s" : u"%s0.2-%s%d.2...%s0.128-%s%d.128 %s",
            highest - 1, highest - kLongestTextWords);
}

}  // namespace

void AddMelsecHints(int device, DATATYPE type, MelsecSeries series, CModelInfo& info) {
  AddMelsecHints(device, type, series, HighestOf(device, series), false, info);
}

void AddMelsecHints(int device, DATATYPE type, MelsecSeries series, std::int32_t highest, bool arrays,
                    CModelInfo& info) {
  // This has to come before the helpers, which do arithmetic on the highest number and would print
  // a range made from the marker.
  if (highest == kNoDevice) return;
  DeviceHints hints(info, device, type, arrays);
  if (IsTextDevice(device)) {
    TextHints(hints, device, type, highest);
  } else if (IsBitDevice(device)) {
    BitDeviceHints(hints, device, type, series, highest);
  } else if (device == kDevTN || device == kDevCN || device == kDevSN) {
    CurrentValueHints(hints, device, type, series, highest);
  } else {
    // Whatever the tests above do not claim is treated as a register device, so a new kind of
    // device needs its own branch before this one.
    RegisterHints(hints, device, type, series, highest);
  }
}

void AddMelsecSeriesHints(MelsecSeries series, CModelInfo& info) {
  for (int device = 0; device < kMelsecDeviceCount; ++device) {
    // The loop needs the DATATYPE values from String to Date to be consecutive. A type the chosen
    // helper does not take adds no line.
    for (int type = DATATYPE_STRING; type <= DATATYPE_DATE; ++type) {
      AddMelsecHints(device, static_cast<DATATYPE>(type), series, info);
    }
  }
}

}  // namespace nx::mitsubishi
