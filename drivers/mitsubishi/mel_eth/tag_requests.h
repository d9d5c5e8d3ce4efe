// What the MELSEC Ethernet driver sends for a framework request, and what it makes of the
// reply: a block, array or text read as a batch read in words, a write as a batch write (a
// Boolean of a bit device as one point in bits, anything else in words), and the register
// write of a bit number on a word device, whose word is read first unless the tag's block
// holds it valid. 32-bit values keep the device's FirstWordLow word order; every word is low
// byte first.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drivers/mitsubishi/common/melsec_devices.h"
#include "drivers/protocols/melsec/melsec_frames.h"

class CScanTag;

namespace nx::mitsubishi::mel_eth {

// What a request needs of its device and the driver.
struct MelEthTarget {
  MelsecSeries series = MelsecSeries::Q;
  melsec::Mc3eRoute route;  // 1E: the PC number only
  std::uint16_t monitoringTimer = 0;
  bool firstWordLow = true;
};

struct MelEthRequest {
  enum class Step : std::uint8_t { Read, ReadWord, Write };
  Step step = Step::Read;
  int device = 0;
  std::uint32_t head = 0;
  std::uint32_t points = 0;        // words, or bits of a bit write
  bool bits = false;               // a write in bit units
  std::vector<std::uint8_t> data;  // of a write

  // The device texts of the range read or written, for the refusal message: the head, and one
  // past the last device (counted in bits on bit devices).
  std::string FirstText(MelsecSeries series) const;
  std::string EndText(MelsecSeries series) const;
};

// The frame of the request; `extraWords` more words asked for by a read.
melsec::McRequest FrameOf(const MelEthRequest& request, const MelEthTarget& target, std::uint32_t extraWords = 0);

MelEthRequest ReadRequestOf(const CScanTag& record);
// Nothing when the value cannot be written (a type or text the device cannot take).
std::optional<MelEthRequest> WriteRequestOf(CScanTag& record, const MelEthTarget& target);
// The word (or words) a bit write read: into the tag's data, and the request becomes its write.
void ContinueWithWord(CScanTag& record, std::span<const std::uint8_t> data, const MelEthTarget& target,
                      MelEthRequest& request);

// Texts longer than this are not taken.
inline constexpr std::size_t kMaxTextRead = 128;

// A good read: the data into the record (a block's buffer, an array's elements, a text's value)
// and the framework told. False when the record cannot take it (a text too long).
bool CompleteRead(CScanTag& record, std::span<const std::uint8_t> data, const MelEthTarget& target);
// The same for a block, an array or a value read on its own.
void CompleteValueRead(CScanTag& record, std::span<const std::uint8_t> data, bool firstWordLow);
// A good write: the value written into the tag's block data, and the write reported done.
void CompleteWrite(CScanTag& record, const MelEthRequest& done);

// A block member's value from its block's data.
void DecodeMelsecValue(CScanTag& record, bool firstWordLow);

bool IsTextRecord(const CScanTag& record);

}  // namespace nx::mitsubishi::mel_eth
