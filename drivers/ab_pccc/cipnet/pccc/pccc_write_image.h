// The pending write image of a block of the real-time clock function file: the values written
// since the last clear and a mark (0xFF) on each byte they cover, so that several clock
// elements go to the controller together in one block write and reads show them meanwhile. A
// new image waits for a clear before its first use, as does one after a clock-set write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/protocols/pccc/tag_messages.h"

namespace nx::cipnet {

class PcccWriteImage {
 public:
  explicit PcccWriteImage(std::size_t size) : m_values(size, 0), m_marks(size, 0) {}

  // The next use clears the image first.
  void RequestClear() { m_clearPending = true; }
  bool ClearPending() const { return m_clearPending; }

  // `value` into the image at the tag's place, its bytes marked; false (nothing changed) for a
  // data type without a conversion or a place outside the image.
  bool Merge(const pccc::PcccAddress& address, int dataType, const pccc::PcccValue& value,
             const pccc::PcccDialect& dialect);

  // What a read of the tag shows: the image where the tag's first byte is marked, else the
  // block's data as last read.
  std::span<const std::uint8_t> ReadImage(const pccc::PcccAddress& address, std::span<const std::uint8_t> blockData);

  std::span<const std::uint8_t> Values() const { return m_values; }
  std::span<const std::uint8_t> Marks() const { return m_marks; }

 private:
  void ClearIfPending();

  std::vector<std::uint8_t> m_values;
  std::vector<std::uint8_t> m_marks;
  bool m_clearPending = true;
};

}  // namespace nx::cipnet
