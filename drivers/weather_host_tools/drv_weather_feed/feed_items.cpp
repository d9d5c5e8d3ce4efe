/*
 * Keeps the item values in a map whose keys are folded to lower case on every access, so Add,
 * Remove and Find agree on spelling. After Add("Ob.Temp") and Add("ob.temp") one item has two
 * registrations; the first Remove leaves one, the second erases the item and ends the use of
 * pointers to its value.
 */
#include "drivers/weather_host_tools/drv_weather_feed/feed_items.h"

#include "platform/text/compare.h"

namespace nx::weather {

std::u16string FeedItems::KeyOf(std::u16string_view key) {
  std::u16string lower(key);
  nx::text::MakeLower(lower);
  return lower;
}

CVariantValue& FeedItems::Add(std::u16string_view key) {
  Item& item = m_items[KeyOf(key)];
  ++item.registrations;
  return item.value;
}

bool FeedItems::Remove(std::u16string_view key) {
  const auto found = m_items.find(KeyOf(key));
  if (found == m_items.end()) return false;
  if (--found->second.registrations <= 0) m_items.erase(found);
  return true;
}

CVariantValue* FeedItems::Find(std::u16string_view key) {
  if (m_items.empty()) return nullptr;
  const auto found = m_items.find(KeyOf(key));
  return found == m_items.end() ? nullptr : &found->second.value;
}

}  // namespace nx::weather
