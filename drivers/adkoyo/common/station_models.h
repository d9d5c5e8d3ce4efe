// The model records of the DirectLOGIC serial drivers: a model is found by its name in any
// case, and each model's record names a station number as its device ID, 1-90 by default 1,
// with at most one device a station.
#pragma once

#include <span>
#include <string_view>

class CModelInfo;

namespace nx::adkoyo {

inline constexpr int kMinStation = 1;
inline constexpr int kMaxStation = 90;

// The index of `name` among `names` in any case; -1 when none is.
int ModelIndexIn(std::span<const std::u16string_view> names, std::u16string_view name);

// The record's name and station numbers; the driver adds its hints.
void FillStationModel(CModelInfo& info, std::u16string_view name);

}  // namespace nx::adkoyo
