// Data-table addresses of the PLC-5, SLC 500 and MicroLogix models (N7:10, B3:2/5, T4:0.ACC,
// I:1.0/3, ST9:0, CS0:5, RTC:0.HR): the model group's file table and this driver's syntax rules
// handed to the PCCC library's table check, and the numbered block a single value is read in.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/protocols/pccc/file_table.h"

namespace nx::cipnet {

// What the check reads of the device.
struct PcccDevice {
  int model = 0;
  int requestSize = 232;                 // bytes, the RequestSize setting
  std::span<const pccc::SlcSlot> slots;  // the SLC modular models' I/O slots
};

// The model's file table; empty for a model without one (the Logix models).
std::span<const pccc::PcccFileEntry> PcccFileTable(int model);

// Checks `text` for the device and returns the address check code (0 valid to 8). `dataType`
// comes as the tag's type (an array type counts as its element type; Default) and leaves as the
// type the tag gets; `access` comes as -1 (none given), 0 (read-only) or any other value
// (read/write) and leaves as 0 or 1. `out` is meaningful for 0 only.
int ParsePcccAddress(std::u16string_view text, const PcccDevice& device, int& dataType, int& access,
                     pccc::PcccTableAddress& out);

// Words of an array (its data in 16-bit words), characters of an A file string or array, 84 for
// an ST string; 0 for a single value, which is read in its numbered block.
std::uint32_t PcccValueCount(const pccc::PcccTableAddress& address);

// The numbered block of a single value: device, file and file window.
constexpr std::uint32_t NumberedBlockKey(std::uint32_t deviceNumber, std::uint32_t fileNumber,
                                         std::uint32_t blockNumber) {
  return kit::BlockKey(static_cast<int>(deviceNumber), fileNumber, blockNumber, pccc::kFilesPerDevice,
                       pccc::kFileWindowBits);
}

}  // namespace nx::cipnet
