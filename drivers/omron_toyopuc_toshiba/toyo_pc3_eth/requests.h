// What a request of the framework asks a Toyopuc controller for, and what its response gives
// the tag: the read of a block (its 512-byte window from the block's start), of an array or of
// a tag read on its own; the write of a value, an array or a bit. A bit of a word goes as its
// whole word by the kit's bit-write rule (merged into the word of the block's data while that
// is valid, else read first); a Boolean array as the bytes its bits span, read first; a bit of
// a bit area by the bit writes. Values of four bytes without a program number go byte by byte.
// Values are low byte first; BCD and LBCD are converted.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "drivers/protocols/toyopuc/binary_frames.h"

class CScanTag;

namespace nx::toyopuc::eth {

// One transfer for a request: a read, the read a write needs first, or a write.
struct ToyopucTransfer {
  enum class Step : std::uint8_t { Read, ReadFirst, Write };
  Step step = Step::Read;
  Bytes frame;    // as it goes to the controller, before the relays wrap it
  Bytes written;  // what the tag's data holds once the write is done (a word's bits)
};

// The read of a block, an array or a tag read on its own.
Bytes ReadTransferFrame(const CScanTag& record);
// The write of the record's value; nothing for a value that gives no data.
std::optional<ToyopucTransfer> WriteTransferOf(CScanTag& record);
// The write that follows the read a write needed first, from the bytes read; false when the
// value gives none.
bool ContinueWrite(CScanTag& record, ToyopucTransfer& transfer, std::span<const std::uint8_t> read);
// A read's data into the block's data or the tag's value (a tag read on its own decoded); false
// when the data do not fit the record.
bool StoreRead(CScanTag& record, std::span<const std::uint8_t> data);

// A member's value from its block's data: false when there are none.
bool DecodeFromBlock(CScanTag& record);
// drv_DecodeTagValue: the same, a failure marking the member's data not good.
void DecodeToyopucTag(CScanTag* record);

}  // namespace nx::toyopuc::eth
