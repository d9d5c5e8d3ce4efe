#include "drivers/vallib_3/ports/encapsulation_target.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"

namespace {

constexpr int kAddressBytes = 4;

DWORD AdapterOf(CChannel& channel) {
  DWORD adapter = kNoAddress;
  channel.GetNetworkAdapterInfo(&adapter);
  return adapter;
}

}  // namespace

DWORD ParseDottedAddress(const WCHAR* text) {
  DWORD bytes[kAddressBytes] = {};
  int index = 0;
  for (const WCHAR* p = text; p != nullptr && *p != 0 && index < kAddressBytes; ++p) {
    if (*p >= u'0' && *p <= u'9') {
      bytes[index] = (bytes[index] * 10 + static_cast<DWORD>(*p - u'0')) % 256;
    } else {
      ++index;
    }
  }
  return (bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
}

bool EncapsulationTarget::SameEndpoint(const EncapsulationTarget& other) const {
  return address == other.address && port == other.port && protocol == other.protocol && adapter == other.adapter;
}

EncapsulationTarget TargetOfDevice(CDevice& device, CChannel& channel) {
  return {.address = ParseDottedAddress(device.GetEncapsulationIP()),
          .port = device.GetEncapsulationPort(),
          .protocol = device.GetEncapsulationProtocol(),
          .connectTimeoutSeconds = device.GetConnectTimeout(),
          .adapter = AdapterOf(channel)};
}

EncapsulationTarget TargetOfChannel(CChannel& channel) {
  return {.address = ParseDottedAddress(channel.GetEncapsulationIP()),
          .port = channel.GetEncapsulationPort(),
          .protocol = channel.GetEncapsulationProtocol(),
          .connectTimeoutSeconds = channel.GetEncapsulationConnectTimeout(),
          .adapter = AdapterOf(channel)};
}
