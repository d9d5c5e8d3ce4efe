/*
 * Turns a tag's notifications into timestamped samples for the server's loop. OnUpdate and
 * OnInvalidate settle a status and a value; Store saves them under the item's lock, queues a copy
 * while the item is watched and puts the item on the ChangeList. The loop empties that list with
 * Take, then calls TakeChanges on the items it got.
 */
#include "plugins/uabridge/space/tag_item.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "plugins/uabridge/space/value_mapping.h"

namespace nx::ua {
namespace {

constexpr WORD kQualityGood = 0xC0;

DateTime ToDateTime(const FILETIME& time) {
  return static_cast<DateTime>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

}  // namespace

void ChangeList::Add(TagItem* item) {
  std::lock_guard lock(m_lock);
  m_items.push_back(item);
}

std::vector<TagItem*> ChangeList::Take() {
  std::lock_guard lock(m_lock);
  return std::exchange(m_items, {});
}

void ChangeList::Remove(const TagItem* item) {
  std::lock_guard lock(m_lock);
  std::erase(m_items, item);
}

void TagItem::Watch(bool watched) {
  std::lock_guard lock(m_lock);
  m_watched = watched;
  if (!watched) m_pending.clear();
}

std::vector<TagItem::Sample> TagItem::TakeChanges() {
  std::lock_guard lock(m_lock);
  // Cleared under the same lock that empties m_pending, so the next notification lists the item
  // again; one that arrives between ChangeList::Take and this call only joins the queue.
  m_listed = false;
  return std::exchange(m_pending, {});
}

TagItem::Sample TagItem::Read() const {
  std::lock_guard lock(m_lock);
  return m_sample;
}

std::uint64_t TagItem::Updates() const {
  std::lock_guard lock(m_lock);
  return m_sample.updates;
}

void TagItem::OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) {
  UaStatus code = StatusOfQuality(quality != nullptr ? *quality : kQualityGood);
  Variant converted;
  // A value that has no UA form is no value: the client sees why rather than a stale one.
  if (!IsBad(code) && !VariantToUa(value, converted)) code = status::kBadTypeMismatch;
  // A bad status drops the value, while an uncertain one keeps it.
  Store(IsBad(code) ? std::nullopt : std::optional<Variant>(std::move(converted)), code, timestamp);
}

void TagItem::OnInvalidate(WORD quality, const FILETIME* timestamp) {
  UaStatus code = StatusOfQuality(quality);
  // An invalidation never leaves a good status behind.
  if (!IsBad(code)) code = status::kBad;
  Store(std::nullopt, code, timestamp);
}

void TagItem::Store(std::optional<Variant> value, UaStatus code, const FILETIME* timestamp) {
  const DateTime now = m_clock.Now();
  const std::uint64_t steady = m_clock.SteadyMs();
  bool list = false;
  {
    std::lock_guard lock(m_lock);
    m_sample.value = std::move(value);
    m_sample.status = code;
    m_sample.sourceTime = timestamp != nullptr ? ToDateTime(*timestamp) : now;
    m_sample.serverTime = now;
    m_sample.receivedMs = steady;
    ++m_sample.updates;
    if (m_watched && m_changes != nullptr) {
      // At the limit the oldest sample makes room: number 1001 pushes out number 1.
      if (m_pending.size() >= kMaxChanges) m_pending.erase(m_pending.begin());
      m_pending.push_back(m_sample);
      // True only for the first sample since TakeChanges, so the item is not listed twice.
      list = !std::exchange(m_listed, true);
    }
  }
  // The list's lock has the same level as m_lock, so it is taken only after that one is released.
  if (list) m_changes->Add(this);
  if (m_notified != nullptr && *m_notified) (*m_notified)();
}

}  // namespace nx::ua
