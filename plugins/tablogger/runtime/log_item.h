// One server item that a log group or a trigger watches: a client item of the server's tag
// database that keeps the last value, quality and times the server delivered, and tells
// its owner (when it has one) whether an update changed anything.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "common/contract/item.h"
#include "platform/com/owned_variant.h"
#include "platform/sync/ordered_mutex.h"

class ILoggerHostCallback;

namespace nx::tablogger {

// Told by an item after each update, while the item's lock is held.
class ItemChangeListener {
 public:
  virtual void OnItemChanged(const FILETIME& changeTime) = 0;
  virtual void OnItemUnchanged() = 0;

 protected:
  ~ItemChangeListener() = default;
};

inline constexpr WORD kQualityWaitingForInitialData = 0x20;
inline constexpr WORD kQualityGood = 0xC0;

class CLogItem final : public CItem {
 public:
  // What the item holds at one moment.
  struct State {
    nx::com::OwnedVariant value;
    WORD quality = kQualityWaitingForInitialData;
    FILETIME lastUpdate{};
    FILETIME lastChange{};
    VARTYPE dataType = VT_EMPTY;
    // Changes of value or quality since the item was made; tells changes apart whatever
    // their time stamps.
    uint64_t changes = 0;
  };

  // Without an owner (a trigger's item) updates change only the item itself.
  CLogItem(std::u16string itemId, VARTYPE dataType, ItemChangeListener* owner);
  ~CLogItem() override;

  const std::u16string& GetItemId() const { return m_itemId; }
  State Read() const;
  bool IsReferenced() const { return m_referenced; }
  // The changes a change write of the owner has logged; kept by the owner under its own lock.
  uint64_t LoggedChanges() const { return m_loggedChanges; }
  void SetLoggedChanges(uint64_t changes) { m_loggedChanges = changes; }

  // Adds the item to the server with the tag's own type and activates it; false when the
  // server refuses it.
  bool Reference(ILoggerHostCallback& host, DWORD updateRateMs);
  // Deactivates and removes a referenced item.
  void Release(ILoggerHostCallback& host);

  void OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) override;
  void OnInvalidate(WORD quality, const FILETIME* timestamp) override;
  void OnWriteComplete(int, DWORD) override {}

 private:
  const std::u16string m_itemId;
  ItemChangeListener* const m_owner;
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kLoggerItem};
  State m_state;
  bool m_referenced = false;
  bool m_active = false;
  bool m_changed = false;
  uint64_t m_loggedChanges = 0;
};

}  // namespace nx::tablogger
