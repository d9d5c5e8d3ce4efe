// The values traps deliver to a device's ":TV" tags: ten slots, each owned by one tag and
// matched by its object identifier against the first binding of every SNMPv1 trap from the
// device. A tag takes a slot on its first read (the next never-used one while fewer than ten
// have been used, then the first free one; none free: it waits) and frees it when released.
//
// Threads: the trap receiver stores, the channel's tick reads, the framework releases; every
// access is under the slots' own lock.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/sync/ordered_mutex.h"

namespace nx::upsnet {

inline constexpr std::size_t kTrapSlots = 10;

struct TrapRead {
  bool slotted = false;  // the tag holds a slot
  bool fresh = false;    // a trap stored a value since the last read
  std::string text;
  std::uint32_t number = 0;
  std::uint32_t timeStamp = 0;
};

class TrapSlots {
 public:
  // The value of the slot `owner` holds under `name` (the tag's full identifier), taking a slot
  // when it holds none; the fresh mark is cleared.
  TrapRead Read(const void* owner, std::span<const std::uint32_t> name);
  // Frees the slot of `owner`, if it holds one.
  void Release(const void* owner);
  // Stores the first binding of an SNMPv1 trap into the slot of its identifier; false when the
  // message is no such trap, its value is too long, or no slot holds that identifier.
  bool Store(std::span<const std::uint8_t> message);

 private:
  struct Slot {
    bool used = false;
    const void* owner = nullptr;
    std::vector<std::uint32_t> name;
    std::string text;
    std::uint32_t number = 0;
    std::uint32_t timeStamp = 0;
    bool fresh = false;
  };

  // A leaf: taken under the scan tag table when the framework releases a tag.
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kTagValueHolder};
  std::array<Slot, kTrapSlots> m_slots{};
  std::size_t m_everUsed = 0;
};

}  // namespace nx::upsnet
