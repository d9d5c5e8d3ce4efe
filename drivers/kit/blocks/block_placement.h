// Where a tag sits in the framework's read blocks: the block key from the device, the area and
// the block's aligned start; the block size of the tag's area; the offset of the tag in the
// block (in bits for bit-addressed areas, else in bytes); and the crossing check, which reads a
// value that would cross its block's end on its own. Drivers give the key's layout (how many
// areas or groups a device has) and their block sizes; the framework groups tags by key.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

class CScanTag;

namespace nx::kit {

// The first address of the block of `blockSize` addresses that holds `start`.
constexpr std::uint32_t AlignedStart(std::uint32_t start, std::uint32_t blockSize) {
  return blockSize == 0 ? start : start - start % blockSize;
}

// The block key: the device and the area (or group) above the block's start (16 bits, or the
// `startBits` of a driver whose areas are more than a 16-bit key half holds).
constexpr DWORD BlockKey(int deviceNumber, std::uint32_t area, std::uint32_t blockStart,
                         std::uint32_t areasPerDevice = 8, unsigned startBits = 16) {
  return (static_cast<DWORD>(deviceNumber) * areasPerDevice + area) << startBits | blockStart;
}

// Both key words of a block named by a number of the driver's own that is wider than an area
// and a start (an identifier's number, an object's property): the number's low 32 bits in the
// first word, the device above the number's other bits in the second. `numberBits` (32 to 56)
// is the number's width, which leaves the device 64 - `numberBits` bits.
struct WideBlockKey {
  DWORD key1 = 0;
  DWORD key2 = 0;
};
constexpr WideBlockKey DeviceBlockKey(int deviceNumber, std::uint64_t number, unsigned numberBits) {
  return {static_cast<DWORD>(number),
          static_cast<DWORD>(static_cast<std::uint64_t>(deviceNumber) << (numberBits - 32) | number >> 32)};
}

// Both key words of a block counted by a number of its own rather than a 16-bit start: the
// device and the area (as in BlockKey's upper half) in the first word, the block's number in the
// second.
constexpr WideBlockKey AreaBlockKey(int deviceNumber, std::uint32_t area, std::uint32_t blockNumber,
                                    std::uint32_t areasPerDevice = 8) {
  return {static_cast<DWORD>(deviceNumber) * areasPerDevice + area, blockNumber};
}

// Whether `size` bytes (or bits) at `offset` stay inside a block of `blockUnits`.
constexpr bool FitsInBlock(int offset, int size, std::uint32_t blockUnits) {
  return offset >= 0 && size >= 0 && static_cast<std::uint32_t>(offset + size) <= blockUnits;
}

// An area as its tags are placed in blocks.
struct BlockArea {
  std::uint32_t keyArea = 0;    // the area (or group) code of the key
  std::uint32_t blockSize = 1;  // addresses per block
  std::uint32_t unitBytes = 2;  // bytes an address takes (registers 2)
  bool bitAddressed = false;    // coils and the like: offsets in bits, a block of blockSize bits
  std::uint32_t areasPerDevice = 8;
  unsigned keyStartBits = 16;  // the bits of the key below the area, which every block start fits
};

struct BlockSpot {
  DWORD key = 0;
  std::uint32_t blockStart = 0;
  int offset = 0;                // from the block's start: bits when bit-addressed, else bytes
  std::uint32_t blockUnits = 0;  // the block's size in the offset's units
};

BlockSpot PlaceInArea(int deviceNumber, const BlockArea& area, std::uint32_t start);

// The record's block fields: key, offset, size, bit addressing, and whether it is read in its
// block (`blockable` and the value does not cross the block's end).
void SetBlockFields(CScanTag& record, const BlockSpot& spot, const BlockArea& area, int dataSize, bool blockable);

// A tag read on its own: key 0, offset 0, never in a block.
void SetOwnRead(CScanTag& record, int dataSize);

// Whether a read request for the record goes to the device: a block, an array, or a tag that is
// in no block (read on its own, or crossing its block's end); a block member is served from its
// block's data instead.
bool ReadsFromDevice(const CScanTag& record);

// What a read of the record asks for: a block from its first member (the block's start in the
// key's low 16 bits, the record's offset in bits or bytes), a tag from its own start; bits, or
// units of `unitBytes`; and the data bytes the reply carries (bits packed eight to a byte).
struct ReadSpan {
  std::uint16_t start = 0;
  std::uint16_t count = 0;
  std::uint16_t dataBytes = 0;
};
ReadSpan ReadSpanOf(const CScanTag& record, std::uint16_t ownStart, bool bitAddressed, std::uint32_t unitBytes = 2);

}  // namespace nx::kit
