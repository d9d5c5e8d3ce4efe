/*
 * Maps a computed tag kind to its XML element name, to a new tag or to a copy. The three switches
 * must stay in step: a kind added to one but not the others could be named yet not made, or made
 * yet not saved, because the tag table refuses to save a tag whose kind has no element name.
 */
#include "server/computed/computed_tag_kinds.h"

#include <new>

#include "server/computed/complex_tag.h"
#include "server/computed/cumulative_tag.h"
#include "server/computed/derived_tag.h"
#include "server/computed/run_statistic_tag.h"

namespace nx::computed {

const WCHAR* KindElementName(int kind) {
  switch (kind) {
    case CAdvancedTag::kComplex:
      return u"AdvancedComplexTag";
    case CAdvancedTag::kDerived:
      return u"AdvancedDerivedTag";
    case CAdvancedTag::kCumulative:
      return u"AdvancedOracleCumulativeTag";
    case CAdvancedTag::kAverage:
      return u"AdvancedAverageTag";
    case CAdvancedTag::kMaximum:
      return u"AdvancedMaximumTag";
    case CAdvancedTag::kMinimum:
      return u"AdvancedMinimumTag";
    default:
      return nullptr;
  }
}

}  // namespace nx::computed

// A failed allocation also gives null, so a null result does not tell an unknown kind from a lack
// of memory.
CAdvancedTag* CreateAdvancedTag(int kind) {
  switch (kind) {
    case CAdvancedTag::kComplex:
      return new (std::nothrow) CAdvancedComplexTag();
    case CAdvancedTag::kDerived:
      return new (std::nothrow) CAdvancedDerivedTag();
    case CAdvancedTag::kCumulative:
      return new (std::nothrow) CAdvancedOracleCumulativeTag();
    case CAdvancedTag::kAverage:
      return new (std::nothrow) CAdvancedAverageTag();
    case CAdvancedTag::kMaximum:
      return new (std::nothrow) CAdvancedMaximumTag();
    case CAdvancedTag::kMinimum:
      return new (std::nothrow) CAdvancedMinimumTag();
    default:
      return nullptr;
  }
}

namespace {

template <typename Kind>
CAdvancedTag* CopyOf(CAdvancedTag& tag) {
  try {
    // The cast is unchecked, so Kind must be the tag's real class; CopyAdvancedTag picks it from
    // GetKind. An exception while copying ends as null, like an unknown kind.
    return new Kind(static_cast<Kind&>(tag));
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

CAdvancedTag* CopyAdvancedTag(CAdvancedTag& tag) {
  switch (tag.GetKind()) {
    case CAdvancedTag::kComplex:
      return CopyOf<CAdvancedComplexTag>(tag);
    case CAdvancedTag::kDerived:
      return CopyOf<CAdvancedDerivedTag>(tag);
    case CAdvancedTag::kCumulative:
      return CopyOf<CAdvancedOracleCumulativeTag>(tag);
    case CAdvancedTag::kAverage:
      return CopyOf<CAdvancedAverageTag>(tag);
    case CAdvancedTag::kMaximum:
      return CopyOf<CAdvancedMaximumTag>(tag);
    case CAdvancedTag::kMinimum:
      return CopyOf<CAdvancedMinimumTag>(tag);
    default:
      return nullptr;
  }
}
