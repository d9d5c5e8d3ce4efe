// The suffix of a client's item ID: the text after the first '@', which names a data type,
// a scan rate in milliseconds, or both separated by a comma ("@Word", "@500", "@500,Float",
// "@ Word , 500 "). Names compare without regard to case.
#pragma once

#include "common/values/datatype.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::project {

// The longest suffix read; the rest of a longer one is cut off first.
inline constexpr int kMaxItemSuffixLength = 255;

// Reads the suffix of the item ID. An ID without '@' passes unchanged. A valid suffix sets
// `type` to its data type and `rate` to its scan rate, each only when it names one. False
// for an empty or blank suffix, a comma followed by nothing, an unknown name, a name longer
// than 31 letters, two elements of one kind or any other character.
bool ParseItemSuffix(const WCHAR* itemId, DWORD& rate, DATATYPE& type);

}  // namespace nx::project
