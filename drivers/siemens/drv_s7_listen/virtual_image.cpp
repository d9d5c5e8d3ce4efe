/*
 * Turns an S7 area and block into an offset in one flat byte array, and copies bytes or changes
 * bits there under the image's lock. A caller first gets the start from FindArea, adds its own
 * byte offset and passes the sum to an access.
 */
#include "drivers/siemens/drv_s7_listen/virtual_image.h"

#include <algorithm>
#include <mutex>

namespace nx::s7listen {

AreaStart FindArea(std::uint8_t area, std::uint16_t dataBlock) {
  switch (area) {
    case kAreaInputs:
      return {0x0000, 0};
    case kAreaOutputs:
      return {0x1000, 0};
    case kAreaFlags:
      return {0x2000, 0};
    case kAreaDataBlock:
      if (dataBlock < 1 || dataBlock > kDataBlocks) return {0, kOutOfRange};
      // DB1 starts at 0x3000, right behind the flags, and DB64 at 0x42000.
      return {0x2000 + dataBlock * kAreaBytes, 0};
    default:
      return {0, kNoSuchArea};
  }
}

bool VirtualS7Image::Read(std::size_t offset, std::span<std::uint8_t> into) const {
  if (!Inside(offset, into.size())) return false;
  std::lock_guard lock(m_lock);
  std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
  return true;
}

bool VirtualS7Image::Write(std::size_t offset, std::span<const std::uint8_t> from) {
  if (!Inside(offset, from.size())) return false;
  std::lock_guard lock(m_lock);
  std::copy(from.begin(), from.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  return true;
}

// Reading and writing back the byte under one lock keeps a simultaneous change to its other bits.
bool VirtualS7Image::SetBits(std::size_t offset, std::uint8_t mask, bool set) {
  if (!Inside(offset, 1)) return false;
  std::lock_guard lock(m_lock);
  std::uint8_t& byte = m_bytes[offset];
  byte = static_cast<std::uint8_t>(set ? byte | mask : byte & ~mask);
  return true;
}

}  // namespace nx::s7listen
