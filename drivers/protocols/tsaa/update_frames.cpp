/*
 * Splits bin images into update frames and takes such frames apart again. UpdateFrames fills
 * frames with blocks and, once their number is known, marks positions and closes them. On the
 * receiving side CheckUpdateAddress looks at the head alone, while DecodeUpdateBlocks verifies
 * length, CRC and block bounds before giving out blocks. Those blocks are views into the datagram,
 * so it must outlive them. Both directions take head sizes from UpdateHeadBytes and
 * BlockHeadBytes, which keeps the two layouts in step.
 */
#include "drivers/protocols/tsaa/update_frames.h"

#include <algorithm>

#include "drivers/protocols/tsaa/message_bytes.h"

namespace nx::protocols::tsaa {

namespace {

// Bit 0 becomes bit 7 and so on: 0x02 turns into 0x40. Applying it twice restores the byte, so
// packing and reading can share it.
std::uint8_t ReversedBits(std::uint8_t byte) {
  std::uint8_t result = 0;
  for (int i = 0; i < 8; ++i) result = static_cast<std::uint8_t>(result << 1 | ((byte >> i) & 1));
  return result;
}

}  // namespace

std::size_t UpdateHeadBytes(Family family) { return family == Family::Trident ? 16 : 12; }
std::size_t BlockHeadBytes(Family family) { return family == Family::Trident ? 16 : 8; }

// Neither length nor CRC is verified here; Fault::None says only that the head names an update of
// this node and family.
Fault CheckUpdateAddress(std::span<const std::uint8_t> datagram, std::uint8_t node, Family family) {
  if (datagram.size() < kHeadBytes) return Fault::Format;
  if (datagram[0] != kTypeUpdate) return Fault::MessageType;
  if (datagram[1] != node) return Fault::NodeNumber;
  if (datagram[3] != static_cast<std::uint8_t>(family)) return Fault::Model;
  return Fault::None;
}

UpdateHead UpdateHeadOf(std::span<const std::uint8_t> datagram) {
  if (datagram.size() < kHeadBytes) return {};
  return {.frameNumber = datagram[2], .position = datagram[4], .updateNumber = datagram[5]};
}

Fault DecodeUpdateBlocks(std::span<const std::uint8_t> datagram, Family family, std::vector<Block>& blocks) {
  blocks.clear();
  const std::size_t head = UpdateHeadBytes(family);
  // This minimum also makes the length field and the block count at bytes 8-9 readable.
  if (datagram.size() < head + kCrcBytes) return Fault::Format;
  if (U16beAt(datagram, 6) + kCrcBytes != datagram.size()) return Fault::Format;
  if (!CrcHolds(datagram)) return Fault::Crc;
  const std::size_t end = datagram.size() - kCrcBytes;
  const std::uint16_t count = U16beAt(datagram, 8);
  const std::size_t blockHead = BlockHeadBytes(family);
  const auto malformed = [&blocks] {
    blocks.clear();
    return Fault::Format;
  };
  std::size_t at = head;
  for (std::uint16_t n = 0; n < count; ++n) {
    // `at` never passes `end`, because each advance is checked first; the unsigned difference
    // therefore cannot wrap.
    if (end - at < blockHead) return malformed();
    Block block;
    block.bin = datagram[at];
    block.binBytes = U16beAt(datagram, at + 2);
    block.byteOffset = U16beAt(datagram, at + 4);
    const std::uint16_t dataBytes = U16beAt(datagram, at + 6);
    if (family == Family::Trident) {
      // The stamp is stored least significant byte first, unlike the big-endian fields and words
      // around it.
      for (std::size_t i = 0; i < 8; ++i)
        block.stampMicros |= static_cast<std::uint64_t>(datagram[at + 8 + i]) << (8 * i);
    }
    at += blockHead;
    if (end - at < dataBytes) return malformed();
    // A block of 12 bytes at offset 4 in a bin of 12 would reach 16 and is refused.
    if (static_cast<std::size_t>(block.byteOffset) + dataBytes > block.binBytes) return malformed();
    block.data = datagram.subspan(at, dataBytes);
    at += dataBytes;
    blocks.push_back(block);
  }
  // Bytes left between the last block and the CRC mean the block count is wrong, so the blocks
  // found are dropped too.
  return at == end ? Fault::None : malformed();
}

// The caller keeps `index` below eight times the data size. On Trident the first bit is the most
// significant: index 9 in 80 40 reads 0x40, reversed to 0x02, whose bit 1 is set.
bool BlockBit(std::span<const std::uint8_t> data, std::size_t index, Family family) {
  std::uint8_t byte = data[index / 8];
  if (family == Family::Trident) byte = ReversedBits(byte);
  return ((byte >> (index % 8)) & 1) != 0;
}

// The size rounds up, so ten bits take two bytes and the unused bits stay zero.
Bytes PackBits(std::span<const std::uint8_t> bits, Family family) {
  Bytes out((bits.size() + 7) / 8, 0);
  for (std::size_t i = 0; i < bits.size(); ++i) {
    if (bits[i] != 0) out[i / 8] = static_cast<std::uint8_t>(out[i / 8] | 1u << (i % 8));
  }
  if (family == Family::Trident) std::ranges::transform(out, out.begin(), ReversedBits);
  return out;
}

std::vector<Bytes> UpdateFrames(std::uint8_t node, Family family, std::uint8_t updateNumber, std::uint8_t firstFrame,
                                std::span<const BinImage> bins, std::size_t longestFrame) {
  const std::size_t head = UpdateHeadBytes(family);
  const std::size_t blockHead = BlockHeadBytes(family);
  // A new frame must hold at least one word. With less room the subtractions below could wrap, or
  // `take` could be 0 and the loop would not end.
  longestFrame = std::max(longestFrame, head + blockHead + 4 + kCrcBytes);
  std::vector<Bytes> frames;
  Bytes frame;
  std::uint16_t blocks = 0;
  const auto start = [&] {
    frame.assign(head, 0);
    frame[0] = kTypeUpdate;
    frame[1] = node;
    // Counts the finished frames, so finish() has to store the previous frame before start() runs.
    // The number wraps after 255.
    frame[2] = static_cast<std::uint8_t>(firstFrame + frames.size());
    frame[3] = static_cast<std::uint8_t>(family);
    frame[5] = updateNumber;
    blocks = 0;
  };
  const auto finish = [&] {
    frame[8] = static_cast<std::uint8_t>(blocks >> 8);
    frame[9] = static_cast<std::uint8_t>(blocks);
    frames.push_back(std::move(frame));
  };
  start();
  for (const BinImage& bin : bins) {
    std::size_t done = 0;
    // The body runs once even for an empty bin, which then gets a block without data.
    do {
      std::size_t room = longestFrame - kCrcBytes - frame.size();
      // A frame without blocks is never closed here: at the smallest allowed length its room is
      // exactly one block head and one word, and closing it would repeat forever.
      if (room <= blockHead + 4 && blocks > 0) {
        finish();
        start();
        room = longestFrame - kCrcBytes - frame.size();
      }
      // Whole words of a word bin in every block but the last.
      const std::size_t take = std::min(bin.data.size() - done, (room - blockHead) / 4 * 4);
      frame.insert(frame.end(), {bin.bin, 0});
      AppendU16be(frame, static_cast<std::uint16_t>(bin.data.size()));
      AppendU16be(frame, static_cast<std::uint16_t>(done));
      AppendU16be(frame, static_cast<std::uint16_t>(take));
      if (family == Family::Trident) {
        for (int i = 0; i < 8; ++i) frame.push_back(static_cast<std::uint8_t>(bin.stampMicros >> (8 * i)));
      }
      const auto from = bin.data.begin() + static_cast<std::ptrdiff_t>(done);
      frame.insert(frame.end(), from, from + static_cast<std::ptrdiff_t>(take));
      ++blocks;
      done += take;
    } while (done < bin.data.size());
  }
  // Runs even without bins, giving one frame with no blocks; `frames` is thus never empty and
  // `last` cannot wrap.
  finish();
  const std::size_t last = frames.size() - 1;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const FramePosition position = frames.size() == 1 ? FramePosition::Only
                                   : i == 0           ? FramePosition::First
                                   : i == last        ? FramePosition::Last
                                                      : FramePosition::Middle;
    frames[i][4] = static_cast<std::uint8_t>(position);
    // Closing waits until the position is written, because the CRC covers byte 4.
    CloseMessage(frames[i]);
  }
  return frames;
}

}  // namespace nx::protocols::tsaa
