// The driver's slot table: 256 channels, one lock over every slot hook.
#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "drivers/modbus/drv_modbus_tcp/engine.h"

namespace nx::modbus_tcp {

class ChannelSlots {
 public:
  static constexpr int kSlots = 256;

  void Clear() {
    std::array<std::unique_ptr<ChannelEngine>, kSlots> old;
    {
      std::lock_guard lock(mutex_);
      old.swap(slots_);
    }
  }

  int Create(CChannelContext* context, CChannel* channel, const DriverOptions& options) {
    std::lock_guard lock(mutex_);
    for (int slot = 0; slot < kSlots; ++slot) {
      if (slots_[slot] == nullptr) {
        slots_[slot] = std::make_unique<ChannelEngine>(context, channel, options);
        return slot;
      }
    }
    return -1;
  }

  void Delete(int slot) {
    std::lock_guard lock(mutex_);
    if (InRange(slot)) slots_[slot].reset();
  }

  template <typename Operation>
  void With(int slot, Operation&& operation) {
    std::lock_guard lock(mutex_);
    if (InRange(slot) && slots_[slot] != nullptr) operation(*slots_[slot]);
  }

 private:
  static bool InRange(int slot) { return slot >= 0 && slot < kSlots; }

  std::mutex mutex_;
  std::array<std::unique_ptr<ChannelEngine>, kSlots> slots_;
};

}  // namespace nx::modbus_tcp
