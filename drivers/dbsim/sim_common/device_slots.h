// The simulated devices of one channel: slot n holds the device of ID n + 1, created on
// first use and kept until the channel goes (a server device that is deleted and added again
// with the same ID finds its old values).
#pragma once

#include <array>
#include <memory>
#include <new>

#include "drivers/dbsim/sim_common/device_ids.h"

namespace nx::dbsim {

// Device provides Device(int model, bool initStrings) and UseModel(int model), which clears
// its register areas when the model changes.
template <typename Device>
class CDeviceSlots {
 public:
  static constexpr int kSlots = kMaxDeviceId;

  explicit CDeviceSlots(bool initStrings) : m_initStrings(initStrings) {}
  CDeviceSlots(const CDeviceSlots&) = delete;
  CDeviceSlots& operator=(const CDeviceSlots&) = delete;

  bool InitStrings() const { return m_initStrings; }

  // The device of the ID laid out for the model: the existing one (switched to the model) or
  // a new one. Null for an ID outside 1 to 999 or when the device cannot be allocated.
  Device* Acquire(int id, int model) {
    if (id < kMinDeviceId || id > kMaxDeviceId) return nullptr;
    std::unique_ptr<Device>& slot = m_slots[id - kMinDeviceId];
    if (slot != nullptr) {
      slot->UseModel(model);
      return slot.get();
    }
    try {
      slot = std::make_unique<Device>(model, m_initStrings);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    return slot.get();
  }

  int Count() const {
    int count = 0;
    for (const auto& slot : m_slots) count += slot != nullptr ? 1 : 0;
    return count;
  }

  // Calls visit(slot, device) for every existing device, in slot order.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (int slot = 0; slot < kSlots; ++slot) {
      if (m_slots[slot] != nullptr) visit(slot, static_cast<const Device&>(*m_slots[slot]));
    }
  }
  template <typename Visit>
  void ForEach(Visit&& visit) {
    for (int slot = 0; slot < kSlots; ++slot) {
      if (m_slots[slot] != nullptr) visit(slot, *m_slots[slot]);
    }
  }

 private:
  std::array<std::unique_ptr<Device>, kSlots> m_slots;
  const bool m_initStrings;
};

}  // namespace nx::dbsim
