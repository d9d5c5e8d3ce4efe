// What a scan tag's request asks of a FINS controller, whatever carries the command (UDP or
// TCP frames, Host Link characters, the peripheral port's binary frames), and what its
// response does to the tag:
//
// - reads: a block or an array as a memory area read, a string as the read of its words, a
//   single item of the CV family as a multiple memory area read of one item;
// - writes: values, arrays and strings as memory area writes; a bit of a bit area as a forced
//   set/reset; a bit of an area with bit access as a write of the bit; a bit of an area without
//   (bit code 0x80 or more) as its whole word: read first, or, with ReadOnceModifyWrite and the
//   word read once, from the word the tag holds.
//
// Driver code: the completions are the framework's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drivers/protocols/omron/fins_frames.h"

class CScanTag;

namespace nx::omron {

// The driver-wide options read from the driver's registry key at the start.
struct FinsOptions {
  bool readOnceModifyWrite = true;
  bool updateMemMapOnWriteComplete = false;
};

struct FinsRequest {
  enum class Step : std::uint8_t { Read, ReadWord, Write };
  Step step = Step::Read;
  std::uint16_t command = 0;
  FinsBytes parameters;
  // The data a passing response carries (after the end codes; the single-item read's area
  // code not counted).
  std::size_t dataBytes = 0;
  // What a write leaves in the tag's data.
  std::vector<std::uint8_t> written;
};

FinsRequest ReadRequestOf(const CScanTag& record);
// The write, or the read of its word first; nothing when the value cannot be written.
std::optional<FinsRequest> WriteRequestOf(CScanTag& record, const FinsOptions& options);
// After the read of a bit write's word: the word kept in the tag, the write of the word with
// the bit set or cleared.
void ContinueWithWord(CScanTag& record, std::span<const std::uint8_t> data, FinsRequest& request);

// Decodes a tag's value from its data (block members and tags read alone).
void DecodeFinsTag(CScanTag* record);
// A passing read's data into the tag (reported read or failed).
void CompleteFinsRead(CScanTag& record, std::span<const std::uint8_t> data);
// A passing write: the tag's data as the options say, the write reported done.
void CompleteFinsWrite(CScanTag& record, const FinsRequest& request, const FinsOptions& options);
// A write that failed: reported failed (message 2012 with `log`).
void FailFinsWrite(CScanTag& record, bool log, bool deviceError);
// A request that failed, either kind, reported with its message (a write's 2012).
void FailFinsRequest(CScanTag& record, bool deviceError);

}  // namespace nx::omron
