// Tag generation for one device: a tag for every parameter its model has, named after the
// parameter, in the parameter's group, with its default data type and access; then a read-only
// Boolean tag for every status bit of the model, in the status word's group. All scan every
// 100 ms.
#pragma once

#include "common/contract/tag_database_container.h"

namespace nx::tempctl {

inline constexpr DWORD kGeneratedScanRateMs = 100;

// Fills `tags` (its device already set) for a device of `model`.
bool GenerateTags(int model, CTagDatabaseContainer& tags);

}  // namespace nx::tempctl
