// The local adapter address that means "bind to none": a link's default, and what a channel
// without an adapter setting reports. On its own so that code which must not see the platform's
// Windows types (beside a third-party library's own) can name it.
#pragma once

#include <cstdint>

namespace nx::kit {

inline constexpr std::uint32_t kNoAdapter = 0xFFFFFFFFu;

}  // namespace nx::kit
