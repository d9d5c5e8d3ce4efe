// The PCCC commands of the PLC-5, SLC 500 and MicroLogix models, in the form their carriers
// take (CMD, STS, TNS high byte first, FNC, ...): the read of a numbered block or of a tag read
// by itself, the write of a tag's value, and the real-time clock's block write, each with the
// data bytes its reply must carry. Built from the checked address by the PCCC library in the
// dialect of the model's family.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drivers/protocols/pccc/file_table.h"
#include "drivers/protocols/pccc/tag_messages.h"

namespace nx::cipnet {

// PLC-5 commands and word-swapped floats for the PLC-5 models, the SLC commands for the others.
pccc::PcccDialect PcccDialectOf(int model);

struct PcccCommand {
  std::vector<std::uint8_t> bytes;           // empty: nothing can be sent for the tag, unless bare
  std::optional<std::size_t> expectedBytes;  // the reply's data bytes (a function-file read's once unpacked)
  std::size_t functionItems = 0;             // a function-file read: its items, a word each in the reply
  bool bare = false;                         // the carrier goes without a PCCC command
};

// The read of the tag's numbered block (`wholeBlock`) or of the tag by itself.
PcccCommand BuildPcccRead(int model, const pccc::PcccTableAddress& address, bool wholeBlock, std::uint16_t tns);

// The read of `span` of the tag's file (a block's members).
PcccCommand BuildPcccBlockRead(int model, const pccc::PcccTableAddress& address, const pccc::ReadSpan& span,
                               std::uint16_t tns);

// The write of `value` to a tag of `dataType`; empty bytes for a data type the tag's file does
// not write, which fails the write.
PcccCommand BuildPcccWrite(int model, const pccc::PcccTableAddress& address, int dataType, const pccc::PcccValue& value,
                           std::uint16_t tns);

// The real-time clock's block write: each byte pending where its mark is 0xFF, else as last read.
PcccCommand BuildRtcBlockWrite(const pccc::PcccTableAddress& address, std::span<const std::uint8_t> pending,
                               std::span<const std::uint8_t> marks, std::span<const std::uint8_t> lastRead,
                               std::uint16_t tns);

}  // namespace nx::cipnet
