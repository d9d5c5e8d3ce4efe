// The tag catalogue: every value the seven feeds deliver, one row each (or one row for N
// indexed values), in feed order, with the tag that generation makes of it; and the tags a
// subscription generates from its rows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "drivers/protocols/weather_feed/feed_request.h"

namespace nx::weather {

// DATATYPE codes of the catalogue's rows.
inline constexpr int kTypeString = 0;
inline constexpr int kTypeLong = 6;
inline constexpr int kTypeFloat = 8;

inline constexpr std::size_t kTagCatalogRows = 286;

struct CatalogRow {
  int requestType = 0;
  std::u16string feed;
  std::u16string itemPath;  // an indexed row holds one "%02d"
  std::u16string tagName;
  std::u16string description;
  std::u16string group;  // empty, or one or two names separated by '\'; "%02d" in an indexed row's
  int dataType = kTypeString;
  int count = 0;  // 0: one tag; N: indices 0 to N-1
  int generate = 1;
};

std::span<const CatalogRow> TagCatalog();

struct GeneratedTag {
  std::u16string group;  // feed "\" group
  std::u16string name;
  std::u16string address;  // feed "." item path
  std::u16string description;
  int dataType = kTypeString;
};

// The tags of one subscription, rows in catalogue order, an indexed row's indices rising.
std::vector<GeneratedTag> SubscriptionTags(Feed feed);

}  // namespace nx::weather
