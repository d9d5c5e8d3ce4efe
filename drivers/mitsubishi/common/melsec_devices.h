// The MELSEC device table: the 33 devices of the A, Q and FX3U series in the order whose index
// is the device number of the read grouping keys, each with its default data type, its highest
// address per series (none where the series lacks it), its number base, its 3E device code and
// its 1E name. The other Mitsubishi drivers state their differences against this table.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/values/datatype.h"

namespace nx::mitsubishi {

// The series of a device: the index of its model name.
enum class MelsecSeries : int { A = 0, Q = 1, FX3U = 2 };
inline constexpr int kMelsecSeriesCount = 3;

// Device indices the rules name.
enum MelsecDeviceIndex : int {
  kDevX = 0,
  kDevY = 1,
  kDevM = 2,
  kDevL = 3,
  kDevB = 4,
  kDevF = 5,
  kDevTS = 6,
  kDevTC = 7,
  kDevCS = 8,
  kDevCC = 9,
  kDevTN = 10,
  kDevCN = 11,
  kDevD = 12,
  kDevW = 13,
  kDevR = 14,
  kDevDSH = 15,
  kDevDSL = 16,
  kDevRSH = 17,
  kDevRSL = 18,
  kDevWSH = 19,
  kDevWSL = 20,
  kDevS = 21,
  kDevSM = 22,
  kDevSD = 23,
  kDevV = 24,
  kDevSS = 25,
  kDevSC = 26,
  kDevSN = 27,
  kDevSB = 28,
  kDevSW = 29,
  kDevDX = 30,
  kDevDY = 31,
  kDevZ = 32,
  kMelsecDeviceCount = 33,
};

inline constexpr std::int32_t kNoDevice = -1;

struct MelsecDevice {
  const char* name;
  DATATYPE defaultType;
  std::int32_t highest[kMelsecSeriesCount];  // kNoDevice where the series lacks it
  bool hex;                                  // X and Y are octal on FX3U
  std::uint8_t code3e;
  const char* name1e;  // two characters, or nullptr where 1E frames lack it
};

const MelsecDevice& MelsecDeviceAt(int index);

// The series of a model index; an unknown model (-1) counts as "Q Series".
MelsecSeries SeriesOfModel(int modelIndex);

// The highest address of `index` on `series`, or kNoDevice.
std::int32_t HighestOf(int index, MelsecSeries series);

// The device named `name` (upper case) among the devices of `series`.
std::optional<int> FindMelsecDevice(std::u16string_view name, MelsecSeries series);

bool IsBitDevice(int index);
bool IsTextDevice(int index);
// D, W, R, SD, SW, Z: the word devices whose registers take a bit number.
bool TakesBitNumber(int index);
// X and Y on FX3U are numbered in octal.
bool IsOctal(int index, MelsecSeries series);
// The FX3U counters from CN200 on count in 32 bits: each takes two words.
inline constexpr std::int32_t kFxLongCountersFrom = 200;
bool IsFxLongCounter(MelsecSeries series, int index, std::int32_t number);

// The first address of the special range (M9000, D9000 on A; M8000, D8000 on FX3U) and its
// last, or nothing where the device and series have none.
struct MelsecSpecialRange {
  std::int32_t first;
  std::int32_t last;
};
std::optional<MelsecSpecialRange> SpecialRangeOf(int index, MelsecSeries series);

}  // namespace nx::mitsubishi
