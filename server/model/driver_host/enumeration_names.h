// IDs of enumeration names that other parts of the model read as texts of their own. The
// names are stored in project files, so their texts are the model's own (server_strings.cpp),
// never the resource file's.
#pragma once

#include "platform/win/types.h"

namespace nx::model::host {

inline constexpr UINT kTextNone = 5123;  // also the scaling type "none"
inline constexpr UINT kTextReadOnly = 5188;
inline constexpr UINT kTextReadWrite = 5189;
inline constexpr UINT kTextScalingLinear = 5227;
inline constexpr UINT kTextScalingSquareRoot = 5228;

}  // namespace nx::model::host
