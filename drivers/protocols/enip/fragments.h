// Values longer than one reply or request: the pieces of a Read Tag Fragmented answer put
// together (`FragmentedRead`), and the pieces a long value is written in (`PlanWriteFragments`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/protocols/enip/cip_reply.h"

namespace nx::enip {

// Each reply carries the type and the bytes from the offset asked (status 6 while more follow,
// 0 with the last); the value is whole once the last came. A reply of another type, one that
// would pass the value's size, or a partial one that brings no byte, is bad: the read cannot
// go on.
class FragmentedRead {
 public:
  enum class Step { More, Done, Bad };

  // `maxBytes`: the size of the value read (elements x width), the most it may gather.
  explicit FragmentedRead(std::size_t maxBytes) : m_max(maxBytes) {}
  // One reply to Read Tag Fragmented at NextOffset().
  Step Add(const CipReply& reply);
  std::uint32_t NextOffset() const { return static_cast<std::uint32_t>(m_bytes.size()); }
  std::uint16_t Type() const { return m_type; }
  std::span<const std::uint8_t> Bytes() const { return m_bytes; }

 private:
  std::size_t m_max;
  bool m_typed = false;
  std::uint16_t m_type = 0;
  std::vector<std::uint8_t> m_bytes;
};

struct WriteFragment {
  std::uint32_t offset = 0;
  std::size_t length = 0;
  bool operator==(const WriteFragment&) const = default;
};
// The pieces of a value of `total` bytes written at most `room` bytes at a time, in order; one
// piece (possibly empty) when it fits, none when `room` is 0.
std::vector<WriteFragment> PlanWriteFragments(std::size_t total, std::size_t room);

}  // namespace nx::enip
