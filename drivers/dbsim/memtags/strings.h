// IDs of the memory-based driver's own texts (strings.cpp); the texts it shares with the
// simulator are named in drivers/dbsim/sim_common/strings.h and browse_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::memtags::strings {

inline constexpr UINT kRestored = 3500;  // "Item state data restored."
// The reasons of message 2502.
inline constexpr UINT kCrcFailedReason = 4506;
inline constexpr UINT kNotLoadedReason = 4507;
inline constexpr UINT kClearedReason = 4508;
inline constexpr UINT kFamilyName = 4509;

}  // namespace nx::memtags::strings
