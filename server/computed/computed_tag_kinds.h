// The computed tag kinds: making a tag of a kind, copying one, and each kind's XML element.
#pragma once

#include <array>

#include "platform/win/types.h"

class CAdvancedTag;

namespace nx::computed {

// The order in which an "AdvancedTag" element is searched for a kind's element: the first
// one present decides the kind.
inline constexpr std::array<int, 6> kKindProbeOrder = {3, 0, 1, 4, 5, 2};

// The element that carries a tag of the kind ("AdvancedAverageTag", ...); null for a number
// that is no kind.
const WCHAR* KindElementName(int kind);

}  // namespace nx::computed

// A new, empty tag of the kind; null for a number that is no kind, or for a kind that this
// server does not compute.
CAdvancedTag* CreateAdvancedTag(int kind);
// A copy of the tag's configuration (its kind's copy constructor); null for a kind that
// cannot be made.
CAdvancedTag* CopyAdvancedTag(CAdvancedTag& tag);
