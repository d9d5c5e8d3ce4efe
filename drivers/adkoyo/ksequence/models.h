// The K-Sequence driver's thirteen DirectLOGIC models and their memory tables: the size of each
// bit area, the special relays beyond the first block on the smaller CPUs, and the V-memory
// ranges a value must lie in. Projects of older versions name the models in their old forms
// ("D2 - 240" and the like).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "drivers/adkoyo/common/station_models.h"

class CModelInfo;

namespace nx::ksequence {

inline constexpr std::array<std::u16string_view, 13> kModelNames{
    u"DL-05",  u"DL-06",  u"DL-105", u"DL-230", u"DL-240",    u"DL-250(-1)", u"DL-260",
    u"DL-350", u"DL-430", u"DL-440", u"DL-450", u"SG Series", u"SL Series"};
inline constexpr int kModelCount = static_cast<int>(kModelNames.size());

inline constexpr int kMinStation = adkoyo::kMinStation;
inline constexpr int kMaxStation = adkoyo::kMaxStation;

// The bit areas in the order of their address types.
enum class BitArea : std::uint8_t { X, Y, GX, GY, C, S, T, CT, SP };
inline constexpr std::size_t kBitAreaCount = 9;

// An inclusive range of word (or bit) numbers.
struct NumberRange {
  std::uint32_t low = 0;
  std::uint32_t high = 0;
};

// The index of the model named `name` in any case; -1 when none is.
int ModelIndex(std::u16string_view name);

// An old model name in any case becomes its new one; any other name stays.
std::u16string_view NewModelName(std::u16string_view name);

// The words of `area` on `model` (0: the model has no such area).
std::uint32_t BitAreaWords(int model, BitArea area);
// The words of the special relays beyond the first ones (none on most models).
NumberRange SpecialRelayExtension(int model);
// The model's V-memory ranges, word addresses inclusive.
std::span<const NumberRange> VMemoryRanges(int model);

// The model's record: its name, station numbers 1-90 (default 1), at most 90 devices a
// channel, and the address hints of its memory areas.
bool FillModelInfo(int index, CModelInfo& info);

}  // namespace nx::ksequence
