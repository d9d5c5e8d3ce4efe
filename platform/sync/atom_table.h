// The process's table of registered names (window messages, clipboard formats): the same
// name always gives the same number, from 0xC000 up to 0xFFFF. Names compare without regard
// to the case of ASCII letters.
#pragma once

#include "platform/win/types.h"

namespace nx::sync {

inline constexpr UINT kFirstRegisteredAtom = 0xC000;
inline constexpr UINT kLastRegisteredAtom = 0xFFFF;

// 0 for a null or empty name, or when every number is taken.
UINT RegisterAtomName(LPCWSTR name);

}  // namespace nx::sync
