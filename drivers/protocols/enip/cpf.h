// The common packet format: the body of SendRRData and SendUnitData frames (interface handle,
// time-out, then a count of typed items), and the two containers a client sends CIP requests
// in: an unconnected data item behind a null address, or a connected data item (with its
// sequence count) behind a connected address. Decoding is bounded: every item length is
// checked against the bytes that remain, and the item count against kCpfMaxItems.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "drivers/protocols/enip/encapsulation.h"

namespace nx::enip {

enum class CpfItemType : std::uint16_t {
  NullAddress = 0x0000,
  ListIdentity = 0x000C,
  ConnectedAddress = 0x00A1,
  ConnectedData = 0x00B1,
  UnconnectedData = 0x00B2,
  ListServices = 0x0100,
  SockaddrOtoT = 0x8000,
  SockaddrTtoO = 0x8001,
  SequencedAddress = 0x8002,
};

// No frame this system handles carries more items than this; more is a garbled body.
inline constexpr std::size_t kCpfMaxItems = 8;
// Interface handle, time-out and item count ahead of the first item.
inline constexpr std::size_t kCpfPrefixSize = 8;

struct CpfItem {
  std::uint16_t type = 0;
  std::span<const std::uint8_t> data;  // points into the decoded bytes
};

struct CpfPacket {
  std::uint32_t interfaceHandle = 0;
  std::uint16_t timeout = 0;
  std::vector<CpfItem> items;

  // The first item of the type; nullptr when there is none.
  const CpfItem* Find(CpfItemType type) const;
};

enum class CpfError {
  Ok,
  Short,          // a prefix, item header or item body runs past the end
  TooManyItems,   // an item count above kCpfMaxItems
  TrailingBytes,  // bytes left after the last item
  MissingItem,    // the address or data item a container needs is absent
  BadItemLength,  // an address item or sequence count of the wrong size
};
std::string_view CpfErrorName(CpfError error);

// Appends a packet whose items are given as (type, data).
void AppendCpf(std::vector<std::uint8_t>& out, std::uint16_t timeout,
               std::span<const CpfItem> items);

// Decodes a whole body: the prefix and exactly `item count` items, nothing after them.
CpfError DecodeCpf(std::span<const std::uint8_t> body, CpfPacket& out);

// Unconnected container: null address, then unconnected data holding the CIP message.
void AppendUnconnectedCpf(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> cip);
// Connected container: connected address with the connection ID, then connected data holding
// the 16-bit sequence count and the CIP message.
void AppendConnectedCpf(std::vector<std::uint8_t>& out, std::uint32_t connectionId,
                        std::uint16_t sequence, std::span<const std::uint8_t> cip);

// The CIP message of a decoded unconnected container.
CpfError UnconnectedMessage(const CpfPacket& packet, std::span<const std::uint8_t>& cip);

struct ConnectedMessage {
  std::uint32_t connectionId = 0;
  std::uint16_t sequence = 0;
  std::span<const std::uint8_t> cip;
};
// The connection ID, sequence count and CIP message of a decoded connected container.
CpfError ConnectedMessageOf(const CpfPacket& packet, ConnectedMessage& out);

// Whole frames as a client sends them. SendRRData carries `context` in the header's sender
// context; SendUnitData carries sender context 0 and the sequence in the data item. Both refuse
// (empty result) a message too long for the 16-bit lengths.
std::vector<std::uint8_t> BuildSendRRData(std::uint32_t session, std::uint64_t context,
                                          std::span<const std::uint8_t> cip);
std::vector<std::uint8_t> BuildSendUnitData(std::uint32_t session, std::uint32_t connectionId,
                                            std::uint16_t sequence,
                                            std::span<const std::uint8_t> cip);

}  // namespace nx::enip
