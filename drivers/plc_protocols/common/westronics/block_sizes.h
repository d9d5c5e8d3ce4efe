// The read block sizes a Westronics device may have, on the pages and in its settings: coils
// a multiple of 8 from 8 to 800, registers 1 to 56, 32 of each at first.
#pragma once

#include "platform/win/types.h"

namespace nx::westronics {

inline constexpr DWORD kMinCoilBlock = 8;
inline constexpr DWORD kMaxCoilBlock = 800;
inline constexpr DWORD kCoilBlockStep = 8;
inline constexpr DWORD kMinRegisterBlock = 1;
inline constexpr DWORD kMaxRegisterBlock = 56;
inline constexpr DWORD kDefaultBlock = 32;

}  // namespace nx::westronics
