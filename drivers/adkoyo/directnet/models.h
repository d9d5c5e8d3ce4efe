// The DirectNet driver's twelve DirectLOGIC CPU models. The DL-330 and the DL-340 take the DL305
// address forms (registers R, I/O points IO, shift registers SR, byte addressing); the others
// the DL205/DL405 forms. Projects of older versions name the DL-250 without its "(-1)".
#pragma once

#include <array>
#include <string_view>

#include "drivers/adkoyo/common/station_models.h"

class CModelInfo;

namespace nx::directnet {

inline constexpr int kDl05 = 0;
inline constexpr int kDl06 = 1;
inline constexpr int kDl230 = 2;
inline constexpr int kDl240 = 3;
inline constexpr int kDl250 = 4;
inline constexpr int kDl260 = 5;
inline constexpr int kDl330 = 6;
inline constexpr int kDl340 = 7;
inline constexpr int kDl350 = 8;
inline constexpr int kDl430 = 9;
inline constexpr int kDl440 = 10;
inline constexpr int kDl450 = 11;
inline constexpr std::array<std::u16string_view, 12> kModelNames{u"DL-05",      u"DL-06",  u"DL-230", u"DL-240",
                                                                 u"DL-250(-1)", u"DL-260", u"DL-330", u"DL-340",
                                                                 u"DL-350",     u"DL-430", u"DL-440", u"DL-450"};
inline constexpr int kModelCount = static_cast<int>(kModelNames.size());

inline constexpr int kMinStation = adkoyo::kMinStation;
inline constexpr int kMaxStation = adkoyo::kMaxStation;

constexpr bool IsDl305(int model) { return model == kDl330 || model == kDl340; }

// The index of the model named `name` in any case; -1 when none is.
int ModelIndex(std::u16string_view name);

// "DL-250" in any case becomes "DL-250(-1)"; any other name stays.
std::u16string_view NewModelName(std::u16string_view name);

// The model's record: its name, station numbers 1-90 (default 1), at most 90 devices a
// channel, and the address hints of its memory areas.
bool FillModelInfo(int index, CModelInfo& info);

}  // namespace nx::directnet
