/*
 * Gathers what an address check needs from the framework's device object, picks the file table for
 * its model, and hands the text to the shared PCCC validator. The address the validator fills in
 * then feeds BlockKey, so a tag must pass CheckEthAddress first.
 */
#include "drivers/ab_pccc/pcccnet/addresses.h"

#include "common/contract/device.h"
#include "drivers/ab_pccc/pcccnet/device_prop.h"
#include "drivers/ab_pccc/pcccnet/models.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/protocols/pccc/network_file_tables.h"

namespace nx::pcccnet {
namespace {

// At most two file letters, octal I/O on the PLC-5, slot I/O on the SLC 5/05, arrays of bits.
constexpr pccc::PcccSyntax kEthSyntax{2, kModelPlc5, 1u << kModelSlc, false, false, true};

}  // namespace

EthAddressDevice AddressDeviceOf(CDevice* device) {
  EthAddressDevice d;
  if (device == nullptr) return d;
  // Without a model the index stays 0, and without settings the request size stays 512 and the
  // slots stay at their defaults.
  if (device->GetModel() != nullptr) d.model = ModelIndex(device->GetModel());
  if (auto* prop = static_cast<CAbEthDeviceProp*>(device->GetCustomProp())) {
    const EthDeviceSettings settings = prop->Settings();
    d.requestSize = settings.requestSize;
    d.slots = settings.slots;
  }
  return d;
}

pccc::AddressCode CheckEthAddress(std::u16string_view text, const EthAddressDevice& device, int& dataType,
                                  int& writable, pccc::PcccTableAddress& out) {
  pccc::PcccTableDevice d;
  d.model = device.model;
  d.highestModel = kModelCount - 1;
  d.syntax = kEthSyntax;
  // A model other than the PLC-5 falls back to the SLC table.
  d.table = device.model == kModelPlc5 ? pccc::Plc5NetworkFileTable() : pccc::SlcNetworkFileTable();
  d.slots = device.slots;
  d.requestSize = device.requestSize;
  return pccc::ValidateTableAddress(text, d, dataType, writable, out);
}

// Driver number 2, file 7, block 3 gives (2 x 1024 + 7) x 4096 + 3 = 8417283. Driver numbers up to
// 1023 just fill the 32 bits.
DWORD BlockKey(int driverNumber, const pccc::PcccTableAddress& address) {
  return kit::BlockKey(driverNumber, address.address.frameFileNumber, static_cast<DWORD>(address.blockNumber),
                       pccc::kFilesPerDevice, pccc::kFileWindowBits);
}

}  // namespace nx::pcccnet
