// One of the server's tags as the OPC UA server holds it: a client item of the tag
// database, added through the host callback and shared by every session that reads or writes
// the tag. The tag's notifications (on its driver's thread, under the tag's lock) keep the
// last value as a UA Variant, its status and its times; the server's loop reads them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/contract/item.h"
#include "common/values/datatype.h"
#include "platform/sync/ordered_mutex.h"
#include "plugins/uabridge/channel/ua_clock.h"
#include "plugins/uabridge/encoding/ua_types.h"

namespace nx::ua {

class TagItem;

// The watched items that have changes the loop has not taken yet, each once: filled on the
// drivers' threads (with no item lock held), emptied by the loop.
class ChangeList {
 public:
  void Add(TagItem* item);
  std::vector<TagItem*> Take();
  // Forgets an item about to go (its notifications have stopped).
  void Remove(const TagItem* item);

 private:
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kUaItemValue};
  std::vector<TagItem*> m_items;
};

class TagItem final : public CItem {
 public:
  // What the item holds at one moment.
  struct Sample {
    std::optional<Variant> value;  // none while the status is bad
    UaStatus status = status::kBadWaitingForInitialData;
    DateTime sourceTime = 0;
    DateTime serverTime = 0;
    std::uint64_t receivedMs = 0;  // the clock's steady time of the last notification
    std::uint64_t updates = 0;     // notifications so far
  };

  // `notified` (when not null) is called after each notification, on the notifying thread,
  // with no lock of the item held.
  // While the item is watched, every notification's sample is also kept until the loop takes
  // it (TakeChanges) and the item is put on `changes` once until then.
  TagItem(std::string itemId, UaClock& clock, const std::function<void()>* notified = nullptr,
          ChangeList* changes = nullptr)
      : m_itemId(std::move(itemId)), m_clock(clock), m_notified(notified), m_changes(changes) {}

  const std::string& ItemId() const { return m_itemId; }
  Sample Read() const;
  std::uint64_t Updates() const;

  void Watch(bool watched);
  // The samples since the last call, oldest first; at most kMaxChanges (the oldest are dropped
  // when the loop falls behind).
  std::vector<Sample> TakeChanges();
  static constexpr std::size_t kMaxChanges = 1000;

  void OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) override;
  void OnInvalidate(WORD quality, const FILETIME* timestamp) override;
  void OnWriteComplete(int, DWORD) override {}

  // Kept by the server's loop alone.
  DATATYPE dataType = DATATYPE_DEFAULT;
  bool writable = false;
  bool active = false;
  std::uint64_t lastUsedMs = 0;
  std::size_t monitors = 0;  // the monitored items of the subscriptions on it

 private:
  void Store(std::optional<Variant> value, UaStatus status, const FILETIME* timestamp);

  const std::string m_itemId;
  UaClock& m_clock;
  const std::function<void()>* m_notified;
  ChangeList* const m_changes;
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kUaItemValue};
  Sample m_sample;
  bool m_watched = false;
  bool m_listed = false;
  std::vector<Sample> m_pending;
};

}  // namespace nx::ua
