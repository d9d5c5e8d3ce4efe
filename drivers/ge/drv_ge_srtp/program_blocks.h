// The program blocks a device's tags name (L100PROG1): each name, of up to 8 ANSI characters,
// gets the index requests carry. Names are only added, never removed, while the device exists.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/sync/lock_order.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::ge::srtp {

class CGeProgramBlockTable {
 public:
  using Name = std::array<char, 8>;  // zero-padded
  static constexpr std::uint16_t kFull = 0xFFFF;

  // The index of the name, added when new; kFull when the table cannot grow.
  std::uint16_t FindOrAdd(std::u16string_view name);
  // The name at `index`; all zeros for an index not in the table.
  Name NameAt(std::uint16_t index) const;
  std::size_t Count() const;

 private:
  static constexpr std::size_t kGrowBy = 8;

  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverLeaf};
  std::vector<Name> m_names;
};

// The name as the controller takes it: its first 8 characters as ANSI bytes, zero-padded.
CGeProgramBlockTable::Name ProgramNameBytes(std::u16string_view name);

}  // namespace nx::ge::srtp
