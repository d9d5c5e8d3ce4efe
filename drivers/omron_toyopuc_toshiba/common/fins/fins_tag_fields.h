// The FINS drivers' fields of a scan tag: the area codes and element of its address, how its
// value lies in the frames, its place in the read blocks, and what the bit-write rule keeps
// (the word read once, the last word written). A block holds the request size's elements of
// one area of one device; its key is the block number, the expansion memory bank, the area kind
// and the device's number in its channel. Arrays, strings and the CV family's single items are
// read on their own.
#pragma once

#include <cstdint>

#include "drivers/omron_toyopuc_toshiba/common/fins/fins_address.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_values.h"

class CScanTag;

namespace nx::omron {

struct FinsTagFields {
  std::uint16_t element = 0;       // of the tag: address + base
  std::uint16_t blockElement = 0;  // where its block starts: base + block x request elements
  std::uint16_t requestElements = 0;
  std::uint16_t lastWrittenWord = 0;
  std::int16_t bitOrLength = -1;
  std::uint8_t wordCode = 0;
  std::uint8_t bitCode = 0;
  FinsFamily family = FinsFamily::C;
  FinsStringOrder stringOrder = FinsStringOrder::None;
  bool byteWide = false;
  bool wideArea = false;
  bool bcdSuffix = false;
  bool singleItem = false;
  bool errorReported = false;
  bool readModifyWritePending = false;
  bool wordReadOnce = false;

  // Element bytes in the frames: 1, 2 or 4.
  std::uint32_t ElementBytes() const { return byteWide ? 1 : (wideArea ? 4 : 2); }
  bool IsString() const { return stringOrder != FinsStringOrder::None; }
};

// Fills the record's driver area, mask, array and block fields from a checked address.
void PlaceFinsTag(CScanTag& record, const FinsAddress& address, int driverNumber);

FinsTagFields& FinsFieldsOf(CScanTag& record);
const FinsTagFields& FinsFieldsOf(const CScanTag& record);

// How the record's value lies in the frames.
FinsValueForm ValueFormOf(const CScanTag& record);

// The element a read of the record starts at and the elements it asks for: a block from its
// first member's offset, anything else from its own element.
struct FinsReadSpan {
  std::uint16_t element = 0;
  std::uint16_t count = 0;
};
FinsReadSpan ReadSpanOf(const CScanTag& record);

}  // namespace nx::omron
