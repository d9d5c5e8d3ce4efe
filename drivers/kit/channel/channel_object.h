// The base of the kit's channel objects: a driver's object for one channel of the server, in a
// slot of the driver's channel table (CDriverChannelTable). It keeps what the framework gives a
// channel (its context and the server's CChannel), the number of its slot and its way back to
// itself from threads of its own: `InSlot` makes a handler that runs a member function on the
// object under the table, and only while the slot still holds this object. An object made later
// in the same slot, after the channel was deleted with an outcome on its way, has another serial
// number and is passed over.
//
// `CreateChannel` (and the slot hooks of slot_hooks.h) makes the object in the table's lowest
// free slot with its `ChannelSlot`; an object made outside a table (a test's) has no runner, and
// its handlers then run nothing.
//
// Threads: the handlers and UnderOwnSlot take the table's lock. They run on the object's own
// threads (a link's event loop, a worker), never under a lock that ranks above the table's
// (lock_order.h) and never inside a slot operation of the same table.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "drivers/vallib_3/channel_table.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::kit {

class ChannelObject;

// Runs an operation on the channel object now in one slot, under the driver's channel table; an
// empty slot runs nothing.
using SlotRunner = std::function<void(const std::function<void(ChannelObject&)>&)>;

// What a channel object is made with.
struct ChannelSlot {
  CChannelContext* context = nullptr;
  CChannel* channel = nullptr;
  SlotRunner runner;
  int number = -1;  // the slot's number in the table; -1 outside one
};

class ChannelObject {
 public:
  ChannelObject(const ChannelObject&) = delete;
  ChannelObject& operator=(const ChannelObject&) = delete;

  // The slot operations a channel object has nothing to do for, unless it says otherwise.
  void ReceiveByte(BYTE, DWORD) {}
  virtual void DecodeTagValue(CScanTag*) {}
  void AutoGenerateTagDatabase(CDevice*) {}

  // Tells this object from a later one in the same slot.
  std::uint64_t SlotSerial() const { return m_serial; }
  // The number of the slot the object was made in (-1 outside a table), for a driver that
  // names its channel to the outside by it (the number of a window message).
  int SlotNumber() const { return m_slot.number; }

 protected:
  explicit ChannelObject(ChannelSlot slot);
  virtual ~ChannelObject() = default;

  CChannelContext* Context() const { return m_slot.context; }
  CChannel* Channel() const { return m_slot.channel; }

  // A handler for another thread: runs `call` with its arguments on this object under the table,
  // while the slot holds this object.
  template <typename Self, typename... Args>
  std::function<void(Args...)> InSlot(void (Self::*call)(Args...)) const {
    return [runner = m_slot.runner, serial = m_serial, call](Args... args) {
      if (!runner) return;
      runner([&](ChannelObject& object) {
        if (object.m_serial == serial) (static_cast<Self&>(object).*call)(args...);
      });
    };
  }

  // From a thread of the object's own, outside every slot operation: runs `operation` under the
  // table while the slot holds this object; false when it no longer does (the channel is going).
  bool UnderOwnSlot(const std::function<void()>& operation) const;

 private:
  const ChannelSlot m_slot;
  const std::uint64_t m_serial;
};

// Makes a channel object of the table's class in the table's lowest free slot, with the slot's
// runner and `args` after its `ChannelSlot`; the slot, or -1 when all are taken or the
// construction failed (an exception passes on, as drv_CreateChannel's contract allows).
template <typename Channel, int Slots, typename... Args>
int CreateChannel(CDriverChannelTable<Channel, Slots>& table, CChannelContext* context, CChannel* channel,
                  Args&&... args) {
  return table.CreateWith([&](int slot) {
    SlotRunner runner = [&table, slot](const std::function<void(ChannelObject&)>& operation) {
      table.With(slot, [&](Channel& object) { operation(object); });
    };
    return std::make_unique<Channel>(ChannelSlot{context, channel, std::move(runner), slot},
                                     std::forward<Args>(args)...);
  });
}

}  // namespace nx::kit
