// IDs of the user-configurable driver's texts (strings.cpp); the framework's own messages come
// with the framework.
#pragma once

#include "platform/win/types.h"

namespace nx::txndrv::strings {

inline constexpr UINT kDriverName = 4601;            // "User Configurable Driver"
inline constexpr UINT kFamilyName = 4602;            // "User Configurable"
inline constexpr UINT kUserLoggedIn = 3500;          // "User logged into device '%s'."
inline constexpr UINT kUserLoggedOut = 3501;         // "User logged out of device '%s'."
inline constexpr UINT kGlobalFileNotCreated = 2550;  // "Failed to create the global file."

}  // namespace nx::txndrv::strings
