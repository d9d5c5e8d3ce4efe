// What a failed PCCC request of the PLC-5, SLC 500 and MicroLogix models reports: the channel's
// record of the last reply's PCCC check chooses the message (a frame with errors, a status with
// or without its extended status, the local node's error, no reply at all), and the tag's file
// letters, file number and element text (octal I/O on the PLC-5, slot.word on the SLC modular
// models) fill it in. The local node's message is logged once until a request succeeds.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "drivers/protocols/pccc/slc_modules.h"

namespace nx::cipnet {

// Function-file messages; the data-file message of each is one below (2538 and 2539, ...).
inline constexpr unsigned kMessagePcccReadFrame = 2539;
inline constexpr unsigned kMessagePcccReadExtended = 2545;
inline constexpr unsigned kMessagePcccReadStatus = 2551;
inline constexpr unsigned kMessagePcccWriteFrame = 2543;
inline constexpr unsigned kMessagePcccWriteExtended = 2549;
inline constexpr unsigned kMessagePcccWriteStatus = 2553;
inline constexpr unsigned kMessagePcccWriteLocalNode = 2563;  // data file: 2564
inline constexpr unsigned kMessagePcccLocalNode = 2562;       // reads of either: device, status

// The channel's record of the last PCCC reply check.
enum class PcccErrorKind : std::uint8_t { NoReply = 0, Frame = 1, Status = 2 };
struct PcccErrorRecord {
  PcccErrorKind kind = PcccErrorKind::NoReply;
  std::uint8_t status = 0;
  std::uint8_t extended = 0;
};
inline constexpr std::uint8_t kLocalNodeStatus = 0x02;

// The place of the failed tag.
struct PcccFailedTag {
  int model = 0;
  std::uint16_t fileTypeCode = 0;
  unsigned fileNumber = 0;
  unsigned element = 0;  // the first element the request asked for
  unsigned functionInstance = 0;
  unsigned elementCount = 0;  // a read's elements
  std::span<const pccc::SlcSlot> slots;
};

struct PcccFailure {
  unsigned message = 0;  // 0: nothing is logged
  bool timedOut = false;
  bool deviceError = false;
  // The message's arguments: for data files the letters, file number and element text; the
  // status bytes.
  std::u16string letters;
  unsigned fileNumber = 0;
  std::u16string element;
  unsigned elementCount = 0;
  std::uint8_t status = 0;
  std::uint8_t extended = 0;
};

// "N", "ST", "CS1"...; empty for a code no file has.
std::u16string PcccFileLetters(std::uint16_t fileTypeCode, unsigned functionInstance);
// The element as a message shows it.
std::u16string PcccElementText(int model, std::uint16_t fileTypeCode, unsigned element,
                               std::span<const pccc::SlcSlot> slots);

// The report of a failed write (or a read made before a write) or read, from `record`, which is
// cleared; `localNodeLogged` is the device's flag for message 2562.
PcccFailure ReportPcccFailure(PcccErrorRecord& record, bool write, const PcccFailedTag& tag, bool& localNodeLogged);

}  // namespace nx::cipnet
