// The items of one feed: one value per item key that tags asked for, found ignoring case and
// counted by the tags registered on it. The parsers store into them and the reads copy out of
// them under the feed's item lock.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "drivers/vallib_3/variant_value.h"
#include "drivers/weather_host_tools/drv_weather_feed/lock_levels.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::weather {

class FeedItems {
 public:
  // The item lock: held while items are added, removed, parsed into or read.
  nx::sync::OrderedMutex& Lock() { return m_lock; }

  // The item of `key`, empty when new, with one more registration. Under the lock.
  CVariantValue& Add(std::u16string_view key);
  // One registration of `key` less; the item goes with its last. False for an unknown key.
  // Under the lock.
  bool Remove(std::u16string_view key);
  // The item of `key`, or null. Under the lock.
  CVariantValue* Find(std::u16string_view key);
  bool Empty() const { return m_items.empty(); }

 private:
  struct Item {
    CVariantValue value;
    int registrations = 0;
  };
  static std::u16string KeyOf(std::u16string_view key);

  nx::sync::OrderedMutex m_lock{kFeedItemLock};
  std::map<std::u16string, Item> m_items;  // by lower-case key
};

}  // namespace nx::weather
