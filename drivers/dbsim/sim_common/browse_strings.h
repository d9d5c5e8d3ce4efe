// IDs of the texts of the item persistence page's browse button, which only the memory-based
// driver's page has (its strings.cpp carries them).
#pragma once

#include "platform/win/types.h"

namespace nx::dbsim::strings {

inline constexpr UINT kBrowseFilter = 4504;
inline constexpr UINT kBrowseTitle = 4505;

}  // namespace nx::dbsim::strings
