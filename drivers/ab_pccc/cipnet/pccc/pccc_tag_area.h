// The driver's own fields in the scan tag record of a PLC-5, SLC 500 or MicroLogix tag: what
// the address check found (file, element, member, sizes of the element and its file window)
// and the tag's state. The flags word and the attempts left lie where a Logix tag keeps them,
// so that code that reads only those serves both kinds of tag. A tag owns nothing: the
// numbered block a single value is read in is the framework's block record of its keys, and a
// clock block's write image is kept under those keys (pccc_block_images.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "drivers/ab_pccc/cipnet/tags/logix_tag_area.h"
#include "drivers/ab_pccc/common/read_failure_log.h"
#include "drivers/protocols/pccc/file_table.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::cipnet {

// Bits of PcccTagArea::tagFlags.
enum PcccTagFlag : std::uint32_t {
  kPcccClockTag = 0x1,      // a member of the real-time clock function file (with kPcccFunctionFile)
  kPcccFunctionFile = 0x2,  // a function file (CS, IOS, HSC, RTC)
  kPcccNewRecord = 0x10,    // set on every new record; on a block: clear the write image first
  kPcccMaskedWrite = 0x20,  // writes go in the masked (read-modify-write) form
};

// Block key 2 of a numbered block: the function-file number under this mark, which no Logix
// array block's key 2 (its slot) reaches, so that the two kinds of block never share keys.
inline constexpr std::uint32_t kNumberedBlockMark = 0x8000'0000u;

struct PcccTagArea {
  std::uint32_t fileType = 0;  // file type code; its low byte is the PCCC file type
  std::uint16_t fileNumber = 0;
  std::uint16_t element = 0;  // element sent to the processor (the A file: its word)
  std::uint16_t model = 0;
  std::uint16_t functionFileNumber = 0;  // the number after CS; 0 otherwise
  std::uint32_t memberCode = 0;          // up to four letters, the first in the highest used byte
  std::uint32_t tagFlags = 0;
  std::int32_t attemptsLeft = 0;  // -1 after parsing; the device's attempts once reported
  std::uint16_t byteOffset = 0;   // of the member in its element (the A file: the second byte)
  std::uint16_t oddLength = 0;    // an A file character array of odd length
  std::uint16_t blockSpan = 0;    // bytes of file data one numbered block covers
  std::uint16_t elementSize = 0;  // bytes of one element
  std::uint16_t rtcSize = 0;      // a clock tag: its data size; 0 otherwise
  std::uint8_t addressMask = 0;   // the PLC-5 logical address mask byte of the file
  std::uint8_t reserved = 0;
  ab_pccc::ReadFailureLog readFailure;  // read failures are logged once until it reads again

  bool Has(std::uint32_t flag) const { return (tagFlags & flag) != 0; }
  void Set(std::uint32_t flag, bool on) { tagFlags = on ? tagFlags | flag : tagFlags & ~flag; }
};

static_assert(offsetof(PcccTagArea, tagFlags) == offsetof(LogixTagArea, tagFlags));
static_assert(offsetof(PcccTagArea, attemptsLeft) == offsetof(LogixTagArea, attemptsLeft));

// The area of a checked address on `model`.
PcccTagArea InitPcccTagArea(const pccc::PcccTableAddress& address, int model);

inline PcccTagArea& PcccAreaOf(CScanTag& record) { return TagFields<PcccTagArea>(record); }
inline const PcccTagArea& PcccAreaOf(const CScanTag& record) { return TagFields<PcccTagArea>(record); }

}  // namespace nx::cipnet
