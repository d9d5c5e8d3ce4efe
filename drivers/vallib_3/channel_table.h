// The driver channel table: the map from a slot number (0 to Slots - 1) to the driver's own
// object for one channel, which every driver's main file carries. One lock serialises every
// slot operation of the driver, so a channel object never sees a tick and a received byte at
// the same time; a slot that is out of range or empty is ignored.
//
// Create builds the channel object from the channel context, the server's CChannel and any
// further arguments the driver passes. With(slot, operation) runs an operation on a slot's
// object under the lock. NX_FORWARD_SLOT_HOOKS(table) defines the driver's slot hooks over a
// table whose channel class provides Tick(elapsedMs), ReceiveByte(byte, pending),
// DecodeTagValue(record) and AutoGenerateTagDatabase(device); the kit's channel objects are made
// through NX_KIT_SLOT_HOOKS (drivers/kit/channel/slot_hooks.h).
//
// Completions from a driver's own threads (a socket, listener or worker thread): the
// framework decodes a completed block's tags under the scan tag table's lock, and
// drv_DecodeTagValue takes this table's lock again. A tick completes inside its slot
// operation, so the order is this table, the driver's own locks, then the scan tag table. A
// thread of the driver's own completes (FwCompleteBlock, FwCompleteWrite, a read completion)
// only inside With(slot, ...) too, and so takes the locks in the same order; completing
// outside it would take this table under the scan tag table, an inversion that deadlocks
// with the tick. The driver's locks held across a completion lie in the driver band
// (lock_order.h), between this table and the scan tag table.
#pragma once

#include <array>
#include <memory>
#include <utility>

#include "platform/sync/critical_section.h"
#include "platform/sync/scoped_lock.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

// What the framework asks of a driver's channel table (the description's `channels`): to be
// emptied at the driver's start and stop.
class CChannelSlots {
 public:
  virtual void Clear() = 0;

 protected:
  ~CChannelSlots() = default;
};

template <typename Channel, int Slots = 100>
class CDriverChannelTable final : public CChannelSlots {
 public:
  static constexpr int kSlots = Slots;

  CDriverChannelTable() = default;
  CDriverChannelTable(const CDriverChannelTable&) = delete;
  CDriverChannelTable& operator=(const CDriverChannelTable&) = delete;

  // Before drv_Start and drv_Stop: every slot empty. The channel objects go after the lock is
  // released, so that a channel that waits for its own threads holds no slot operation up.
  void Clear() override {
    SlotArray old;
    {
      Lock lock(m_lock);
      old.swap(m_slots);
    }
  }

  // The lowest free slot with a new channel object in it, or -1 when all are taken.
  template <typename... Args>
  int Create(CChannelContext* context, CChannel* channel, Args&&... args) {
    Lock lock(m_lock);
    for (int slot = 0; slot < kSlots; ++slot) {
      if (m_slots[slot] == nullptr) {
        m_slots[slot] = std::make_unique<Channel>(context, channel, std::forward<Args>(args)...);
        return slot;
      }
    }
    return -1;
  }

  // The lowest free slot with the channel object `make(slot)` builds for it under the lock (a
  // std::unique_ptr<Channel>, of a class derived from Channel where the driver has several), or
  // -1 when all slots are taken or `make` gives none: a refused or failed construction leaves
  // the slot empty.
  template <typename Make>
  int CreateWith(Make&& make) {
    Lock lock(m_lock);
    for (int slot = 0; slot < kSlots; ++slot) {
      if (m_slots[slot] != nullptr) continue;
      m_slots[slot] = make(slot);
      return m_slots[slot] != nullptr ? slot : -1;
    }
    return -1;
  }

  // The channel object goes after the lock is released: its destructor may wait for a thread
  // of its own that is waiting for a slot operation.
  void Delete(int slot) {
    std::unique_ptr<Channel> old;
    {
      Lock lock(m_lock);
      if (InRange(slot)) old = std::move(m_slots[slot]);
    }
  }

  // The lock is released also when the operation throws; the exception passes on.
  template <typename Operation>
  void With(int slot, Operation&& operation) {
    Lock lock(m_lock);
    if (InRange(slot) && m_slots[slot] != nullptr) operation(*m_slots[slot]);
  }

  // Runs `operation` on the first object that `matches` under the lock (a driver's thread that
  // knows its server channel, not its slot); false when none matches.
  template <typename Matches, typename Operation>
  bool WithFirst(Matches&& matches, Operation&& operation) {
    Lock lock(m_lock);
    for (std::unique_ptr<Channel>& object : m_slots) {
      if (object != nullptr && matches(*object)) {
        operation(*object);
        return true;
      }
    }
    return false;
  }

  void Tick(int slot, DWORD elapsedMs) {
    With(slot, [&](Channel& channel) { channel.Tick(elapsedMs); });
  }
  void ReceiveByte(int slot, BYTE byte, DWORD pending) {
    With(slot, [&](Channel& channel) { channel.ReceiveByte(byte, pending); });
  }
  void DecodeTagValue(int slot, CScanTag* record) {
    With(slot, [&](Channel& channel) { channel.DecodeTagValue(record); });
  }
  void AutoGenerateTagDatabase(int slot, CDevice* device) {
    With(slot, [&](Channel& channel) { channel.AutoGenerateTagDatabase(device); });
  }

 private:
  using Lock = nx::sync::ScopedLock<CCriticalSection>;
  using SlotArray = std::array<std::unique_ptr<Channel>, kSlots>;

  static bool InRange(int slot) { return slot >= 0 && slot < kSlots; }

  CCriticalSection m_lock{nx::sync::LockLevel::kDriverChannelTable};
  SlotArray m_slots;
};

// Defines drv_DeleteChannel, drv_Tick, drv_ReceiveByte and drv_AutoGenerateTagDatabase over the
// table: each runs on the object in its slot. For a driver that defines drv_DecodeTagValue
// itself, outside the table's lock: one whose block reads complete on a thread of its own under
// a lock of its own (the table's lock may not come after it), and whose decoding needs nothing
// but the record.
#define NX_FORWARD_SLOT_OPERATIONS_BUT_DECODING(table)                                                   \
  void drv_DeleteChannel(int slot) { (table).Delete(slot); }                                             \
  void drv_Tick(int slot, DWORD elapsedMs) { (table).Tick(slot, elapsedMs); }                            \
  void drv_ReceiveByte(int slot, BYTE byte, DWORD pending) { (table).ReceiveByte(slot, byte, pending); } \
  void drv_AutoGenerateTagDatabase(int slot, CDevice* device) { (table).AutoGenerateTagDatabase(slot, device); }

// The same and drv_DecodeTagValue, which runs on the object in its slot too.
#define NX_FORWARD_SLOT_OPERATIONS(table)        \
  NX_FORWARD_SLOT_OPERATIONS_BUT_DECODING(table) \
  void drv_DecodeTagValue(int slot, CScanTag* record) { (table).DecodeTagValue(slot, record); }

// Defines drv_CreateChannel (the object made from the context and the server's CChannel) and
// the slot operations over the table.
#define NX_FORWARD_SLOT_HOOKS(table)                                                                              \
  int drv_CreateChannel(CChannelContext* context, CChannel* channel) { return (table).Create(context, channel); } \
  NX_FORWARD_SLOT_OPERATIONS(table)
