/*
 * Checks the card driver's tag addresses by describing the device to the shared PCCC validator,
 * and numbers the read blocks. CheckCardAddress brings together the model's file table, the card's
 * syntax and the device's slots and request size; BlockKey takes the address it fills in.
 */
#include "drivers/ab_pccc/cardnet/addresses.h"

#include "drivers/ab_pccc/cardnet/models.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/protocols/pccc/file_rows.h"

namespace nx::cardnet {
namespace {

using pccc::PcccFileEntry;
using namespace pccc::rows;

constexpr auto kSlcTable =
    Join(SlcWordFiles({192, 1000, 999, 1000}), SlcFloatFile(), SlcAsciiFile(2000), SlcStringFile());
constexpr auto kPlc5Table = Join(Plc5Files(), Plc5BlockTransferMembers(true), Plc5MessageMembers(), Plc5PidMembers());

// At most two file letters, octal I/O on the PLC-5, slot I/O on the modular SLC only.
constexpr pccc::PcccSyntax kCardSyntax{2, kModelPlc5, 1u << kModelSlcModular, false, false};

}  // namespace

std::span<const PcccFileEntry> SlcFileTable() { return kSlcTable; }
std::span<const PcccFileEntry> Plc5FileTable() { return kPlc5Table; }

pccc::AddressCode CheckCardAddress(std::u16string_view text, const CardAddressDevice& device, int& dataType,
                                   int& writable, pccc::PcccTableAddress& out) {
  pccc::PcccTableDevice d;
  d.model = device.model;
  d.highestModel = kModelCount - 1;
  d.syntax = kCardSyntax;
  // Every model but the PLC-5 gets the SLC table. Both tables are static constants, so the span
  // outlives this call.
  d.table = device.model == kModelPlc5 ? Plc5FileTable() : SlcFileTable();
  d.slots = device.slots;
  d.requestSize = device.requestSize;
  return pccc::ValidateTableAddress(text, d, dataType, writable, out);
}

// Driver 2, file 7, block 3 gives (2 x 1024 + 7) x 4096 + 3 = 8417283.
DWORD BlockKey(int driverNumber, const pccc::PcccTableAddress& address) {
  return kit::BlockKey(driverNumber, address.address.frameFileNumber, static_cast<DWORD>(address.blockNumber),
                       pccc::kFilesPerDevice, pccc::kFileWindowBits);
}

}  // namespace nx::cardnet
