// The memory of one virtual S7-300 CPU: inputs, outputs and flags of 4096 bytes each, then data
// blocks 1 to 64 of 4096 bytes, every word big-endian as the controller keeps it. Controllers'
// connections and the server's tags reach it at the same time: every access takes the image's
// lock for the whole item, so neither side sees a value half written by the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/sync/ordered_mutex.h"

namespace nx::s7listen {

inline constexpr std::size_t kAreaBytes = 0x1000;
inline constexpr std::uint16_t kDataBlocks = 64;
inline constexpr std::size_t kImageBytes = 0x3000 + kDataBlocks * kAreaBytes;

// S7 area codes of the image's areas.
inline constexpr std::uint8_t kAreaInputs = 0x81;
inline constexpr std::uint8_t kAreaOutputs = 0x82;
inline constexpr std::uint8_t kAreaFlags = 0x83;
inline constexpr std::uint8_t kAreaDataBlock = 0x84;

// Item return codes of an access that fails.
inline constexpr std::uint8_t kNoSuchArea = 0x03;
inline constexpr std::uint8_t kOutOfRange = 0x05;

// Where an area (and for data blocks, the block) starts in the image, or the return code that
// refuses it: 0x03 for an unknown area, 0x05 for a data block outside 1 to 64.
struct AreaStart {
  std::size_t offset = 0;
  std::uint8_t refusal = 0;  // 0: found
};
AreaStart FindArea(std::uint8_t area, std::uint16_t dataBlock);

class VirtualS7Image {
 public:
  VirtualS7Image() : m_bytes(kImageBytes, 0) {}
  VirtualS7Image(const VirtualS7Image&) = delete;
  VirtualS7Image& operator=(const VirtualS7Image&) = delete;

  // Each access is false, touching nothing, when the range leaves the image.
  bool Read(std::size_t offset, std::span<std::uint8_t> into) const;
  bool Write(std::size_t offset, std::span<const std::uint8_t> from);
  // Sets (or clears) the bits of `mask` in one byte.
  bool SetBits(std::size_t offset, std::uint8_t mask, bool set);

 private:
  bool Inside(std::size_t offset, std::size_t count) const {
    return offset <= kImageBytes && count <= kImageBytes - offset;
  }

  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverObject};  // guards m_bytes
  std::vector<std::uint8_t> m_bytes;
};

}  // namespace nx::s7listen
