#include "drivers/ti505/common/addressing/tiway_memory_types.h"

#include <array>

#include "drivers/kit/text/text_cursor.h"

namespace nx::ti505 {
namespace {

using G = TiwayGroup;

constexpr std::uint8_t kNone = kNoTiwayCode;
constexpr std::uint32_t kWide = 65535;
constexpr std::uint32_t kSmall = 255;

constexpr std::array<TiwayMemoryType, kTiwayMemoryTypeCount> kTypes{{
    {u"V", 1, kNone, kWide, kNone, kNone, 64, G::Word},
    {u"K", 2, kNone, kWide, kNone, kNone, 64, G::Word},
    {u"SS", 23, kNone, kWide, kNone, kNone, 32, G::Status},
    {u"WX", 9, kNone, kWide, kNone, kNone, 64, G::Word},
    {u"WY", 10, kNone, kWide, kNone, kNone, 64, G::Word},
    {u"DCP", 18, kNone, kSmall, kNone, kNone, 64, G::DrumPreset},
    {u"DSC", 17, kNone, kSmall, kNone, kNone, 64, G::DrumByte},
    {u"DSP", 16, kNone, kSmall, kNone, kNone, 64, G::DrumByte},
    {u"TCC", 15, kNone, kWide, kNone, kNone, 64, G::Timer},
    {u"TCP", 14, kNone, kWide, kNone, kNone, 64, G::Timer},
    {u"X", 6, 3, kWide, kNone, kNone, 256, G::Discrete},
    {u"Y", 7, 4, kWide, kNone, kNone, 256, G::Discrete},
    {u"C", 8, 5, kWide, kNone, kNone, 256, G::Discrete},
    {u"AVF", 69, kNone, kSmall, kNone, kNone, 32, G::Flags16},
    {u"ACF", 70, kNone, kSmall, kNone, kNone, 32, G::Flags32},
    {u"APVH", 127, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"APVL", 128, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"APV", 126, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"AHA", 124, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"ALA", 125, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"AODA", 129, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"AYDA", 130, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"ATS", 131, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"ASP", 132, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"AERR", 135, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"AHHA", 136, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"ALLA", 137, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"ARCA", 138, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"ASPH", 95, kNone, kSmall, 121, 100, 1, G::SingleFloat},
    {u"ASPL", 96, kNone, kSmall, 121, 100, 1, G::SingleFloat},
    {u"AADB", 97, kNone, kSmall, 121, 100, 1, G::SingleFloat},
    {u"AHAR", 98, kNone, kSmall, 121, 100, 1, G::SingleWord},
    {u"ALAR", 99, kNone, kSmall, 121, 100, 1, G::SingleWord},
    {u"APVR", 100, kNone, kSmall, 121, 100, 1, G::SingleWord},
    {u"AODAR", 101, kNone, kSmall, 121, 100, 1, G::SingleWord},
    {u"AYDAR", 102, kNone, kSmall, 121, 100, 1, G::SingleWord},
    {u"ASPR", 103, kNone, kSmall, 121, 100, 1, G::SingleWord},
    {u"ADBR", 104, kNone, kSmall, 121, 100, 1, G::SingleWord},
    {u"AERRR", 105, kNone, kSmall, 121, 100, 1, G::SingleWord},
    {u"AHHAR", 106, kNone, kSmall, 121, 100, 1, G::SingleWord},
    {u"ALLAR", 107, kNone, kSmall, 121, 100, 1, G::SingleWord},
    {u"ASPLR", 111, kNone, kSmall, 121, 100, 1, G::SingleWord},
    {u"ASPHR", 112, kNone, kSmall, 121, 100, 1, G::SingleWord},
    {u"ACFH", 113, kNone, kSmall, 121, 100, 1, G::SingleWord},
    {u"ACFL", 114, kNone, kSmall, 121, 100, 1, G::SingleWord},
    {u"AACK", 115, kNone, kSmall, 121, 100, 1, G::SingleWord},
    {u"LKC", 96, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"LTI", 97, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"LTD", 98, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"LHA", 99, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"LLA", 100, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"LPV", 101, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"LPVH", 102, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"LPVL", 103, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"LODA", 104, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"LYDA", 105, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"LTS", 106, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"LSP", 107, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"LMN", 108, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"LVF", 45, kNone, kSmall, kNone, kNone, 32, G::Flags16},
    {u"LCF", 46, kNone, kSmall, kNone, kNone, 32, G::Flags32},
    {u"LRSF", 47, kNone, kSmall, kNone, kNone, 32, G::Flags16},
    {u"LERR", 112, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"LMX", 113, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"LHHA", 114, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"LLLA", 115, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"LRCA", 116, kNone, kSmall, kNone, kNone, 32, G::FloatVariable},
    {u"LSPH", 53, kNone, kSmall, 118, 96, 1, G::SingleFloat},
    {u"LSPL", 54, kNone, kSmall, 118, 96, 1, G::SingleFloat},
    {u"LADB", 55, kNone, kSmall, 118, 96, 1, G::SingleFloat},
    {u"LHAR", 56, kNone, kSmall, 118, 96, 1, G::SingleWord},
    {u"LLAR", 57, kNone, kSmall, 118, 96, 1, G::SingleWord},
    {u"LPVR", 58, kNone, kSmall, 118, 96, 1, G::SingleWord},
    {u"LODAR", 59, kNone, kSmall, 118, 96, 1, G::SingleWord},
    {u"LYDAR", 60, kNone, kSmall, 118, 96, 1, G::SingleWord},
    {u"LMNR", 61, kNone, kSmall, 118, 96, 1, G::SingleWord},
    {u"LSPR", 62, kNone, kSmall, 118, 96, 1, G::SingleWord},
    {u"LERRR", 63, kNone, kSmall, 118, 96, 1, G::SingleWord},
    {u"LHHAR", 64, kNone, kSmall, 118, 96, 1, G::SingleWord},
    {u"LLLAR", 65, kNone, kSmall, 118, 96, 1, G::SingleWord},
    {u"LADBR", 66, kNone, kSmall, 118, 96, 1, G::SingleWord},
    {u"LMXR", 72, kNone, kSmall, 118, 96, 1, G::SingleWord},
    {u"LSPLR", 73, kNone, kSmall, 118, 96, 1, G::SingleWord},
    {u"LSPHR", 74, kNone, kSmall, 118, 96, 1, G::SingleWord},
    {u"LCFH", 75, kNone, kSmall, 118, 96, 1, G::SingleWord},
    {u"LCFL", 76, kNone, kSmall, 118, 96, 1, G::SingleWord},
    {u"LKD", 77, kNone, kSmall, 118, 96, 1, G::SingleFloat},
    {u"LRSN", 78, kNone, kSmall, 118, 96, 1, G::SingleWord},
    {u"LACK", 79, kNone, kSmall, 118, 96, 1, G::SingleWord},
}};

struct Alternative {
  std::u16string_view name;
  std::u16string_view canonical;
};

constexpr std::array<Alternative, 9> kAlternatives{{
    {u"AHLIM", u"AHA"},
    {u"ALLIM", u"ALA"},
    {u"AOD", u"AODA"},
    {u"AYD", u"AYDA"},
    {u"ASR", u"ATS"},
    {u"AE", u"AERR"},
    {u"APVHH", u"AHHA"},
    {u"APVLL", u"ALLA"},
    {u"ARC", u"ARCA"},
}};

constexpr DATATYPE Bo = DATATYPE_BOOLEAN;

constexpr std::array<TiwaySystemTag, 13> kSystemTags{{
    {u"_SecLog", 3, 6, 0, 254, 254, Bo, 255, false},
    {u"_MacroMemAvail", 3, 24, 0, 1, 40, DATATYPE_DWORD, 255, false},
    {u"_MacroBuffAvail", 3, 24, 4, 1, 40, DATATYPE_WORD, 255, false},
    {u"_SourceIDAvail", 3, 24, 6, 1, 40, DATATYPE_BYTE, 255, false},
    {u"_SourceIDActive", 3, 24, 7, 32, 40, Bo, 255, false},
    {u"_SoftReset", 6, 254, 0, 1, 1, Bo, 255, true},
    {u"_HardReset", 6, 255, 0, 1, 1, Bo, 255, true},
    {u"_AdapterError", 1, 0, 0, 1, 1, Bo, 255, false},
    {u"_InitializingMacros", 1, 1, 0, 1, 1, Bo, 255, false},
    {u"_Enable#", 10, 22, 0, 254, 1, Bo, 255, true},
    {u"_EnableStatus#", 2, 0, 0, 254, 1, DATATYPE_WORD, 255, false},
    {u"_BufferNum#", 2, 1, 0, 254, 1, DATATYPE_WORD, 255, false},
    {u"_MRSW#", 2, 2, 0, 254, 1, DATATYPE_WORD, 255, false},
}};

// Discrete points are packed 16 to a word.
constexpr std::uint32_t kPointsPerWord = 16;

std::uint32_t BytesPerElement(TiwayGroup group) {
  switch (group) {
    case G::Word:
    case G::DrumPreset:
    case G::Timer:
    case G::Flags16:
      return 2;
    case G::Status:
    case G::Flags32:
    case G::FloatVariable:
      return 4;
    case G::DrumByte:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

std::span<const TiwayMemoryType> TiwayMemoryTypes() { return kTypes; }

std::u16string_view TiwayCanonicalName(std::u16string_view name) {
  for (const Alternative& alternative : kAlternatives) {
    if (alternative.name == name) return alternative.canonical;
  }
  return name;
}

const TiwayMemoryType* FindTiwayMemoryType(std::u16string_view name) {
  const std::u16string_view canonical = TiwayCanonicalName(name);
  for (const TiwayMemoryType& type : kTypes) {
    if (type.name == canonical) return &type;
  }
  return nullptr;
}

std::size_t TiwayMemoryTypeNumber(const TiwayMemoryType& type) {
  return static_cast<std::size_t>(&type - kTypes.data());
}

bool IsTiwayMacroMemoryType(std::size_t number) {
  return number <= 4 || (number >= 8 && number <= 27) || (number >= 46 && number <= 66);
}

std::uint32_t TiwayElementBytes(std::size_t type, std::uint32_t count) {
  if (type >= kTypes.size()) return 0;
  if (kTypes[type].group == G::Discrete) return (count + kPointsPerWord / 2) / kPointsPerWord * 2;
  return BytesPerElement(kTypes[type].group) * count;
}

std::uint32_t TiwayBytesToElements(std::size_t type, std::uint32_t bytes) {
  if (type >= kTypes.size()) return 0;
  if (kTypes[type].group == G::Discrete) return bytes * 8;
  const std::uint32_t each = BytesPerElement(kTypes[type].group);
  return each == 0 ? 0 : bytes / each;
}

std::span<const TiwaySystemTag> TiwaySystemTags() { return kSystemTags; }

const TiwaySystemTag* FindTiwaySystemTag(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (const TiwaySystemTag& tag : kSystemTags) {
    if (kit::UpperAscii(tag.name) == upper) return &tag;
  }
  return nullptr;
}

}  // namespace nx::ti505
