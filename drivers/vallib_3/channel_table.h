// The driver channel table: the map from a slot number (0 to 99) to the driver's own object
// for one channel, which every driver's main file carries. One lock serialises every slot
// operation of the driver, so a channel object never sees a tick and a received byte at
// the same time; a slot that is out of range or empty is ignored.
//
// The channel object is built with the channel context and the server's CChannel and
// provides Tick(elapsedMs), ReceiveByte(byte, pending), DecodeTagValue(record) and
// AutoGenerateTagDatabase(device). NX_FORWARD_SLOT_HOOKS(table) defines the driver's slot
// hooks over a table.
#pragma once

#include <array>
#include <memory>

#include "platform/sync/critical_section.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

template <typename Channel>
class CDriverChannelTable {
 public:
  static constexpr int kSlots = 100;

  CDriverChannelTable() = default;
  CDriverChannelTable(const CDriverChannelTable&) = delete;
  CDriverChannelTable& operator=(const CDriverChannelTable&) = delete;

  // drv_Start and drv_Stop: every slot empty.
  void Clear() {
    Guard guard(m_lock);
    for (auto& slot : m_slots) slot.reset();
  }

  // The lowest free slot with a new channel object in it, or -1 when all are taken.
  int Create(CChannelContext* context, CChannel* channel) {
    Guard guard(m_lock);
    for (int slot = 0; slot < kSlots; ++slot) {
      if (m_slots[slot] == nullptr) {
        m_slots[slot] = std::make_unique<Channel>(context, channel);
        return slot;
      }
    }
    return -1;
  }

  void Delete(int slot) {
    Guard guard(m_lock);
    if (InRange(slot)) m_slots[slot].reset();
  }

  void Tick(int slot, DWORD elapsedMs) {
    WithChannel(slot, [&](Channel& channel) { channel.Tick(elapsedMs); });
  }
  void ReceiveByte(int slot, BYTE byte, DWORD pending) {
    WithChannel(slot, [&](Channel& channel) { channel.ReceiveByte(byte, pending); });
  }
  void DecodeTagValue(int slot, CScanTag* record) {
    WithChannel(slot, [&](Channel& channel) { channel.DecodeTagValue(record); });
  }
  void AutoGenerateTagDatabase(int slot, CDevice* device) {
    WithChannel(slot, [&](Channel& channel) { channel.AutoGenerateTagDatabase(device); });
  }

 private:
  class Guard {
   public:
    explicit Guard(CCriticalSection& lock) : m_lock(lock) { m_lock.Lock(); }
    ~Guard() { m_lock.Unlock(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    CCriticalSection& m_lock;
  };

  static bool InRange(int slot) { return slot >= 0 && slot < kSlots; }

  // The lock is released also when the operation throws; the exception passes on.
  template <typename Operation>
  void WithChannel(int slot, Operation&& operation) {
    Guard guard(m_lock);
    if (InRange(slot) && m_slots[slot] != nullptr) operation(*m_slots[slot]);
  }

  CCriticalSection m_lock{nx::sync::LockLevel::kDriverChannelTable};
  std::array<std::unique_ptr<Channel>, kSlots> m_slots;
};

// Defines drv_CreateChannel, drv_DeleteChannel, drv_Tick, drv_ReceiveByte,
// drv_DecodeTagValue and drv_AutoGenerateTagDatabase over the table.
#define NX_FORWARD_SLOT_HOOKS(table)                                                                              \
  int drv_CreateChannel(CChannelContext* context, CChannel* channel) { return (table).Create(context, channel); } \
  void drv_DeleteChannel(int slot) { (table).Delete(slot); }                                                      \
  void drv_Tick(int slot, DWORD elapsedMs) { (table).Tick(slot, elapsedMs); }                                     \
  void drv_ReceiveByte(int slot, BYTE byte, DWORD pending) { (table).ReceiveByte(slot, byte, pending); }          \
  void drv_DecodeTagValue(int slot, CScanTag* record) { (table).DecodeTagValue(slot, record); }                   \
  void drv_AutoGenerateTagDatabase(int slot, CDevice* device) { (table).AutoGenerateTagDatabase(slot, device); }
