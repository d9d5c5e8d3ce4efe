#include "drivers/ab_pccc/cardnet/addresses.h"

#include "drivers/ab_pccc/cardnet/models.h"
#include "drivers/protocols/pccc/network_file_tables.h"

namespace nx::cardnet {
namespace {

// At most two file letters, octal I/O on the PLC-5, slot I/O on the modular SLC only.
constexpr pccc::PcccSyntax kCardSyntax{2, kModelPlc5, 1u << kModelSlcModular, false, false};

}  // namespace

pccc::AddressCode CheckCardAddress(std::u16string_view text, const CardAddressDevice& device, int& dataType,
                                   int& writable, pccc::PcccTableAddress& out) {
  pccc::PcccTableDevice d;
  d.model = device.model;
  d.highestModel = kModelCount - 1;
  d.syntax = kCardSyntax;
  d.table = device.model == kModelPlc5 ? pccc::Plc5CardFileTable() : pccc::SlcCardFileTable();
  d.slots = device.slots;
  d.requestSize = device.requestSize;
  return pccc::ValidateTableAddress(text, d, dataType, writable, out);
}

DWORD BlockKey(int driverNumber, const pccc::PcccTableAddress& address) {
  const auto device = static_cast<DWORD>(driverNumber);
  return (device * 1024u + address.address.frameFileNumber) * 4096u + static_cast<DWORD>(address.blockNumber);
}

}  // namespace nx::cardnet
