// The registry setting "InitStrings" of a simulation driver (DWORD, default 1): 1 fills the
// string registers of every new device with "String <n>", 0 leaves them empty. Read once
// when the driver starts, written back when it stops (only into an existing driver key).
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace nx::dbsim {

// A stored value as the driver takes it: negative counts as 0, above 1 as 1.
inline bool InitStringsFromStored(DWORD stored) { return static_cast<std::int32_t>(stored) > 0; }

void LoadInitStringsSetting();
void SaveInitStringsSetting();
bool InitStringsSetting();

}  // namespace nx::dbsim
