// The recorder families whose runtimes differ: the DX (and the recorders told on it) and the
// DXP, which logs in with a user ID and a user function, has channels 1 to 60 only, no
// expandable inputs, no administrator check on writes and no messages.
#pragma once

#include <cstdint>

namespace nx::yokogawa::recorder {

enum class RecorderFamily : std::uint8_t { Dx, Dxp };

}  // namespace nx::yokogawa::recorder
