// The I/O image streams of the Ethernet base controllers: per base, per slot and per data kind a
// block of bytes. Format 0 packs a lead byte: 0x70-0x7F base, 0x00-0x0F slot, 0xF0-0xFF end, any
// other a block header of kind (high nibble) and count (low nibble, 0 = 16, in the kind's units).
// Format 1 (after 0xB1 0x00) spells them out: 0x07 base, 0x00 slot, 0xFF end, any other byte a
// kind, each followed by a variable-length number. Base definitions add two bytes after every
// block. The walker, the writer and the size calculation share one form of the numbers: below
// 255 one byte, else 0xFF and the value as 16 bits little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "drivers/protocols/koyo/ebc_frames.h"

namespace nx::koyo {

// Data kinds of a block.
enum class EbcKind : std::uint8_t {
  ModuleId = 1,
  ModuleStatus = 2,
  DI = 3,
  DO = 4,
  WI = 5,
  WO = 6,
  DWI = 8,
  DWO = 9,
  BI = 16,
  BO = 17,
  DBI = 18,
  DBO = 19,
  FI = 20,
  FO = 21,
};

struct EbcStreamShape {
  int format = 0;
  bool h4 = false;              // only an "H4" stream names bases
  bool baseDefinition = false;  // two more bytes after each block; a format-0 count of 0 stays 0
};

struct EbcBlock {
  std::uint16_t base = 0;
  std::uint16_t slot = 0;
  std::uint8_t kind = 0;
  std::size_t offset = 0;  // of the block's bytes in the stream
  std::span<const std::uint8_t> bytes;
};

// Walks `stream` (a reply's data, with its format marker) and hands every block on. Success when
// it ends at an end byte or at the end of the data; WrongLayout for a lead byte that fits no state;
// FrameError for a number or block that runs past the data.
EbcResult WalkEbcStream(const EbcStreamShape& shape, std::span<const std::uint8_t> stream,
                        const std::function<void(const EbcBlock&)>& onBlock);

// Bytes per count unit of a format-0 block of `kind`.
std::size_t EbcFormat0Unit(std::uint8_t kind);

std::size_t EbcNumberSize(std::size_t value);
// The stream bytes of a slot's or a base's header, and of a block of `bytes` data bytes.
std::size_t EbcSlotHeaderSize(int format, std::size_t slot);
std::size_t EbcBaseHeaderSize(int format, std::size_t base);
std::size_t EbcBlockSize(int format, std::size_t bytes);

// Builds a stream, or the output block of a write. A part the format cannot hold (a format-0
// slot above 15 or a count above 16, a value above 65535) makes the writer fail for good.
class EbcStreamWriter {
 public:
  // A format-1 stream starts with its marker; an output block, which follows the request's
  // marker, does not.
  EbcStreamWriter(const EbcStreamShape& shape, bool outputBlock);
  void Base(std::size_t base);
  void Slot(std::size_t slot);
  // A base definition's block also takes its two trailing bytes.
  void Block(std::uint8_t kind, std::span<const std::uint8_t> bytes, std::uint8_t trailer0 = 0,
             std::uint8_t trailer1 = 0);
  // Ends the stream; empty when any part failed.
  std::vector<std::uint8_t> Finish();

 private:
  void Number(std::size_t value);

  EbcStreamShape m_shape;
  std::vector<std::uint8_t> m_bytes;
  bool m_failed = false;
};

}  // namespace nx::koyo
