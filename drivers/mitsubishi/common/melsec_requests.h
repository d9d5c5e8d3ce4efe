// What the MELSEC Ethernet drivers ask of a device for a framework request, whatever their
// frames, and what they make of the reply: a block, array or text read as a batch read in
// words, a write as a batch write (a Boolean of a bit device as one point in bits, anything
// else in words), and the register write of a bit number on a word device, whose word is read
// first unless the tag's block holds it valid. 32-bit values keep the device's FirstWordLow
// word order; every word is low byte first.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drivers/mitsubishi/common/melsec_devices.h"

class CScanTag;

namespace nx::mitsubishi {

struct MelsecRequest {
  enum class Step : std::uint8_t { Read, ReadWord, Write };
  Step step = Step::Read;
  int device = 0;  // of the MELSEC table
  std::uint32_t head = 0;
  std::uint32_t points = 0;        // words, or bits of a bit write
  bool bits = false;               // a write in bit units: one point, data 1 for ON, 0 for OFF
  std::vector<std::uint8_t> data;  // of a write

  // Points counted in bits for a bit device's words: one past the last device asked for.
  std::uint32_t EndNumber() const;
};

MelsecRequest ReadRequestOf(const CScanTag& record);
// Nothing when the value cannot be written (a type or text the device cannot take).
std::optional<MelsecRequest> WriteRequestOf(CScanTag& record, bool firstWordLow);
// The word (or words) a bit write read: into the tag's data, and the request becomes its write.
void ContinueWithWord(CScanTag& record, std::span<const std::uint8_t> data, bool firstWordLow, MelsecRequest& request);

// Texts longer than this are not taken.
inline constexpr std::size_t kMaxTextRead = 128;

// A good read: the data into the record (a block's buffer, an array's elements, a text's value)
// and the framework told. False when the record cannot take it (a text too long).
bool CompleteRead(CScanTag& record, std::span<const std::uint8_t> data, bool firstWordLow);
// The same for a block, an array or a value read on its own.
void CompleteValueRead(CScanTag& record, std::span<const std::uint8_t> data, bool firstWordLow);
// A good write: the value written into the tag's block data, and the write reported done.
void CompleteWrite(CScanTag& record, const MelsecRequest& done);

// A block member's value from its block's data.
void DecodeMelsecValue(CScanTag& record, bool firstWordLow);

bool IsTextRecord(const CScanTag& record);

}  // namespace nx::mitsubishi
