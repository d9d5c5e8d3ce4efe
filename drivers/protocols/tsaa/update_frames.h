// The data updates of Triconex communication modules: a run of frames, each a head (frame
// number, position in the run, update number, block count) and blocks of bin data (a bin's
// size, the block's byte offset in it, its byte count, on Trident the bin's time stamp), and
// the bin bits and words they carry in each family's order. The decoder checks every block
// against the datagram before anything is taken from it; the builder is the module's side.
// Pure code: no framework, socket or clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/protocols/tsaa/tsaa_messages.h"

namespace nx::protocols::tsaa {

// Where the blocks of an update start, and how long a block's header is.
std::size_t UpdateHeadBytes(Family family);
std::size_t BlockHeadBytes(Family family);

// A block of an update: bytes from `byteOffset` of a bin of `binBytes` bytes in all.
struct Block {
  std::uint8_t bin = 0;
  std::uint16_t binBytes = 0;
  std::uint16_t byteOffset = 0;
  std::uint64_t stampMicros = 0;  // Trident: microseconds since 1970-01-01
  std::span<const std::uint8_t> data;
  // The block reaches the end of its bin: the bin is whole once it is stored.
  bool EndsBin() const { return static_cast<std::size_t>(byteOffset) + data.size() == binBytes; }
};

enum class FramePosition : std::uint8_t { Middle = 0, First = 1, Last = 2, Only = 3 };

struct UpdateHead {
  std::uint8_t frameNumber = 0;
  std::uint8_t position = 0;  // a FramePosition, or any other value the module sent
  std::uint8_t updateNumber = 0;
};

// The checks of an update that need no state: its type, node and model. Format when it is
// shorter than the common head.
Fault CheckUpdateAddress(std::span<const std::uint8_t> datagram, std::uint8_t node, Family family);
UpdateHead UpdateHeadOf(std::span<const std::uint8_t> datagram);

// The rest of an update's checks: its length against its size, its CRC, and every block's
// header and data inside the bytes before the CRC, the blocks ending there. `blocks` gets the
// blocks on None (they point into `datagram`).
Fault DecodeUpdateBlocks(std::span<const std::uint8_t> datagram, Family family, std::vector<Block>& blocks);

// The bit `index` of a bits block's data in the family's bit order (Trident: each byte's most
// significant bit first); `index` must be below data.size() * 8.
bool BlockBit(std::span<const std::uint8_t> data, std::size_t index, Family family);

// ---- the module's side ----

// The bytes of one bin as an update carries them.
struct BinImage {
  std::uint8_t bin = 0;
  Bytes data;
  std::uint64_t stampMicros = 0;
};

// The frames of one update of `bins`, each frame at most `longestFrame` bytes: bins split into
// blocks where they do not fit, frame numbers from `firstFrame`.
std::vector<Bytes> UpdateFrames(std::uint8_t node, Family family, std::uint8_t updateNumber, std::uint8_t firstFrame,
                                std::span<const BinImage> bins, std::size_t longestFrame);
// Bits (one a byte, 0 clear, any other value set) as a bits bin's update carries them, eight a
// byte in the family's order.
Bytes PackBits(std::span<const std::uint8_t> bits, Family family);

}  // namespace nx::protocols::tsaa
