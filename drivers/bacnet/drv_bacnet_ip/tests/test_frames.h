// Frames a device or a BBMD sends, built with the protocol library's writers, for the tests of
// the node's routing and of the client transaction.
#pragma once

#include <optional>

#include "drivers/protocols/bacnet/datagrams.h"

namespace nx::bacnet::test {

// One BVLL frame around an NPDU (with `source` as SNET/SADR when given) and `apdu`.
inline Bytes Frame(BvllFunction function, const Bytes& apdu, const std::optional<NetworkAddress>& source = {},
                   const std::optional<BipAddress>& originalSource = {}) {
  Bytes out;
  BeginBvll(out, function);
  if (originalSource) out.insert(out.end(), originalSource->begin(), originalSource->end());
  if (source) {
    out.insert(out.end(), {0x01, 0x08, static_cast<std::uint8_t>(source->network >> 8),
                           static_cast<std::uint8_t>(source->network), static_cast<std::uint8_t>(source->mac.size())});
    out.insert(out.end(), source->mac.begin(), source->mac.end());
  } else {
    WriteNpdu(out, std::nullopt, false);
  }
  out.insert(out.end(), apdu.begin(), apdu.end());
  FinishBvll(out);
  return out;
}

inline Bytes Unicast(const Bytes& apdu) { return Frame(BvllFunction::OriginalUnicastNpdu, apdu); }

// An APDU header with service data behind it.
inline Bytes ApduOf(const Apdu& header, const Bytes& data = {}) {
  Bytes out;
  WriteApduHeader(out, header);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// I-Am of device `instance`: max APDU 480, segmentation both, vendor 15.
inline Bytes IAmApdu(std::uint32_t instance) {
  const std::uint32_t id = (8U << 22) | instance;
  return {0x10,
          0x00,
          0xC4,
          static_cast<std::uint8_t>(id >> 24),
          static_cast<std::uint8_t>(id >> 16),
          static_cast<std::uint8_t>(id >> 8),
          static_cast<std::uint8_t>(id),
          0x22,
          0x01,
          0xE0,
          0x91,
          0x00,
          0x21,
          0x0F};
}

}  // namespace nx::bacnet::test
