#include "drivers/mitsubishi/common/melsec_devices.h"

namespace nx::mitsubishi {
namespace {

constexpr std::int32_t N = kNoDevice;
constexpr DATATYPE kBool = DATATYPE_BOOLEAN;
constexpr DATATYPE kShort = DATATYPE_SHORT;
constexpr DATATYPE kText = DATATYPE_STRING;

// FX3U X and Y go to 377 octal.
constexpr std::int32_t kFxIo = 0377;

constexpr MelsecDevice kDevices[kMelsecDeviceCount] = {
    {"X", kBool, {0x1FFF, 0x3FFF, kFxIo}, true, 0x9C, "X "},
    {"Y", kBool, {0x1FFF, 0x3FFF, kFxIo}, true, 0x9D, "Y "},
    {"M", kBool, {8191, 16383, 7679}, false, 0x90, "M "},
    {"L", kBool, {8191, 16383, N}, false, 0x92, "M "},
    {"B", kBool, {0x1FFF, 0x3FFF, N}, true, 0xA0, "B "},
    {"F", kBool, {2047, 2047, N}, false, 0x93, "F "},
    {"TS", kBool, {2047, 2047, 511}, false, 0xC1, "TS"},
    {"TC", kBool, {2047, 2047, N}, false, 0xC0, "TC"},
    {"CS", kBool, {1023, 1023, 255}, false, 0xC4, "CS"},
    {"CC", kBool, {1023, 1023, N}, false, 0xC3, "CC"},
    {"TN", kShort, {2047, 2047, 511}, false, 0xC2, "TN"},
    {"CN", DATATYPE_WORD, {1023, 1023, 199}, false, 0xC5, "CN"},
    {"D", kShort, {8191, 12287, 7999}, false, 0xA8, "D "},
    {"W", kShort, {0x1FFF, 0x3FFF, N}, true, 0xB4, "W "},
    {"R", kShort, {8191, 32767, 32767}, false, 0xAF, "R "},
    {"DSH", kText, {8191, 12287, 7999}, false, 0xA8, "D "},
    {"DSL", kText, {8191, 12287, 7999}, false, 0xA8, "D "},
    {"RSH", kText, {8191, 32767, 32767}, false, 0xAF, "R "},
    {"RSL", kText, {8191, 32767, 32767}, false, 0xAF, "R "},
    {"WSH", kText, {0x1FFF, 0x3FFF, N}, true, 0xB4, "W "},
    {"WSL", kText, {0x1FFF, 0x3FFF, N}, true, 0xB4, "W "},
    {"S", kBool, {N, 16383, 4095}, false, 0x98, "S "},
    {"SM", kBool, {N, 2047, N}, false, 0x91, nullptr},
    {"SD", kShort, {N, 2047, N}, false, 0xA9, nullptr},
    {"V", kBool, {N, 2047, N}, false, 0x94, nullptr},
    {"SS", kBool, {N, 2047, N}, false, 0xC7, nullptr},
    {"SC", kBool, {N, 2047, N}, false, 0xC6, nullptr},
    {"SN", kShort, {N, 2047, N}, false, 0xC8, nullptr},
    {"SB", kBool, {N, 0x7FF, N}, true, 0xA1, nullptr},
    {"SW", kShort, {N, 0x3FFF, N}, true, 0xB5, nullptr},
    {"DX", kBool, {N, 0x3FFF, N}, true, 0xA2, nullptr},
    {"DY", kBool, {N, 0x3FFF, N}, true, 0xA3, nullptr},
    {"Z", kShort, {N, 15, N}, false, 0xCC, nullptr},
};

constexpr MelsecSpecialRange kASpecial{9000, 9255};
constexpr MelsecSpecialRange kFxSpecial{8000, 8511};

bool SameName(std::u16string_view name, const char* device) {
  std::size_t i = 0;
  for (; device[i] != '\0'; ++i) {
    if (i >= name.size() || name[i] != static_cast<char16_t>(device[i])) return false;
  }
  return i == name.size();
}

}  // namespace

const MelsecDevice& MelsecDeviceAt(int index) { return kDevices[index]; }

MelsecSeries SeriesOfModel(int modelIndex) {
  if (modelIndex < 0 || modelIndex >= kMelsecSeriesCount) return MelsecSeries::Q;
  return static_cast<MelsecSeries>(modelIndex);
}

std::int32_t HighestOf(int index, MelsecSeries series) { return kDevices[index].highest[static_cast<int>(series)]; }

std::optional<int> FindMelsecDevice(std::u16string_view name, MelsecSeries series) {
  for (int i = 0; i < kMelsecDeviceCount; ++i) {
    if (HighestOf(i, series) != kNoDevice && SameName(name, kDevices[i].name)) return i;
  }
  return std::nullopt;
}

bool IsBitDevice(int index) { return kDevices[index].defaultType == DATATYPE_BOOLEAN; }

bool IsTextDevice(int index) { return index >= kDevDSH && index <= kDevWSL; }

bool TakesBitNumber(int index) {
  return index == kDevD || index == kDevW || index == kDevR || index == kDevSD || index == kDevSW || index == kDevZ;
}

bool IsOctal(int index, MelsecSeries series) {
  return series == MelsecSeries::FX3U && (index == kDevX || index == kDevY);
}

std::optional<MelsecSpecialRange> SpecialRangeOf(int index, MelsecSeries series) {
  if (index != kDevM && index != kDevD) return std::nullopt;
  if (series == MelsecSeries::A) return kASpecial;
  if (series == MelsecSeries::FX3U) return kFxSpecial;
  return std::nullopt;
}

bool IsFxLongCounter(MelsecSeries series, int index, std::int32_t number) {
  return series == MelsecSeries::FX3U && index == kDevCN && number >= kFxLongCountersFrom;
}

}  // namespace nx::mitsubishi
