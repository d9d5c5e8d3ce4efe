// One item of a DDE conversation: a client item of its tag, so the tag delivers its values,
// invalidations and write results here (on the driver's thread); the DDE thread reads them
// under the same lock.
#pragma once

#include <cstdint>
#include <mutex>

#include "common/contract/item.h"
#include "platform/sync/ordered_mutex.h"
#include "server/model/tags/value.h"

namespace nx::dde {

class CDdeConversation;

class CDdeItem final : public CItem {
 public:
  enum Flag : std::uint8_t {
    kBound = 0x01,
    kActive = 0x02,
    kValid = 0x04,
    kChanged = 0x08,
    kFirstUpdate = 0x10,
    kWaiting = 0x20,
    kTemporaryRequest = 0x40,
    kTemporaryPoke = 0x80,
  };

  // The state of an item of a packed conversation.
  enum PackedFlag : std::uint8_t {
    kPackedSent = 0x02,          // a value was sent; the next waits for the client's acknowledgement
    kPackedNotifyOnly = 0x04,    // changes are announced without their value
    kPackedActivateNext = 0x08,  // activated at the next sweep
  };
  // What the sweep of a packed conversation sends for an item.
  enum class PackedChange { kNone, kNoValue, kChanged, kValue };
  // What a client's read of a packed item gets.
  enum class PackedRead { kWaitingForAck, kNoValue, kValue };

  void OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) override;
  void OnInvalidate(WORD quality, const FILETIME* timestamp) override;
  void OnWriteComplete(int result, DWORD transaction) override;

  // Makes the object a new item of the conversation with an empty value and no flags.
  void Reset(CDdeConversation* owner, std::uintptr_t key);

  CDdeConversation* GetOwner() const { return m_owner; }
  CDdeItem* GetNextInConversation() const { return m_nextInConversation; }
  void SetNextInConversation(CDdeItem* next) { m_nextInConversation = next; }
  std::uintptr_t GetKey() const { return m_key; }

  bool HasFlags(std::uint8_t flags) const;
  void SetFlags(std::uint8_t flags);
  void ClearFlags(std::uint8_t flags);
  // Clears the changed flag when the item is active, changed and neither waiting for a
  // request's value nor a poke's item: true when it is to be sent.
  bool TakeChangeToSend();
  // Runs `read` with the value and whether it is valid, under the item's lock.
  template <typename Read>
  auto ReadValue(Read&& read) const {
    std::lock_guard lock(m_lock);
    return read(static_cast<const CValue&>(m_value), (m_flags & kValid) != 0);
  }

  bool HasPackedFlags(std::uint8_t flags) const;
  void SetPackedFlags(std::uint8_t flags);
  void ClearPackedFlags(std::uint8_t flags);
  // The change to send for an active, changed item, its value copied to `value` (kValue);
  // a no-value or value record marks the item sent, and a value waits for the
  // acknowledgement of the one before.
  PackedChange TakePackedChange(CValue& value);
  // A client's read: the value (copied to `value`) or why there is none; a value or a
  // no-value answer marks the item sent.
  PackedRead ReadForClient(CValue& value);
  std::uint32_t GetServerHandle() const { return m_serverHandle; }
  void SetServerHandle(std::uint32_t handle) { m_serverHandle = handle; }

  // Counts a write of the item. A poke's write names its transaction: then only the
  // completion of that transaction is its result, and a late completion of an earlier write
  // that was given up is not.
  void AddPendingWrite(DWORD transaction = 0);
  void DropPendingWrite();

 private:
  CDdeConversation* m_owner = nullptr;
  CDdeItem* m_nextInConversation = nullptr;
  CValue m_value;
  DWORD m_pendingWrites = 0;
  DWORD m_awaitedWrite = 0;  // the transaction whose completion the poke waits for; 0: any
  std::uintptr_t m_key = 0;
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kServerState};
  std::uint8_t m_flags = 0;
  std::uint8_t m_packedFlags = 0;
  std::uint32_t m_serverHandle = 0;
};

}  // namespace nx::dde
