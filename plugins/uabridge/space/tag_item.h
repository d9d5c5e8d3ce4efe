// One of the server's tags as the OPC UA server holds it: a client item of the tag
// database, added through the host callback and shared by every session that reads or writes
// the tag. The tag's notifications (on its driver's thread, under the tag's lock) keep the
// last value as a UA Variant, its status and its times; the server's loop reads them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/contract/item.h"
#include "common/values/datatype.h"
#include "platform/sync/ordered_mutex.h"
#include "plugins/uabridge/channel/ua_clock.h"
#include "plugins/uabridge/encoding/ua_types.h"

namespace nx::ua {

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
  TagItem(std::string itemId, UaClock& clock, const std::function<void()>* notified = nullptr)
      : m_itemId(std::move(itemId)), m_clock(clock), m_notified(notified) {}

  const std::string& ItemId() const { return m_itemId; }
  Sample Read() const;
  std::uint64_t Updates() const;

  void OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) override;
  void OnInvalidate(WORD quality, const FILETIME* timestamp) override;
  void OnWriteComplete(int, DWORD) override {}

  // Kept by the server's loop alone.
  DATATYPE dataType = DATATYPE_DEFAULT;
  bool writable = false;
  bool active = false;
  std::uint64_t lastUsedMs = 0;

 private:
  void Store(std::optional<Variant> value, UaStatus status, const FILETIME* timestamp);

  const std::string m_itemId;
  UaClock& m_clock;
  const std::function<void()>* m_notified;
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kUaItemValue};
  Sample m_sample;
};

}  // namespace nx::ua
