// The frames of a PC on an MPI bus through a serial MPI adapter: the link framing (every DLE
// doubled, DLE ETX and the XOR block check over what was sent, the 3964R framing of
// protocols/s5), the adapter initialisation that puts the PC on the bus, the frames of a
// connection to a controller node (connect request, connection acknowledgement, setup of the
// communication, data acknowledgement, an S7 job), and what an adapter frame received says:
// the adapter is initialised, the controller answered a connect request, the connection was
// broken off, or the adapter reports an error.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "drivers/protocols/s7/iso_transport.h"

namespace nx::protocols::s7 {

inline constexpr std::uint8_t kMpiStx = 0x02;
inline constexpr std::uint8_t kMpiEtx = 0x03;
inline constexpr std::uint8_t kMpiDle = 0x10;
// The local references a PC has for its connections, 0-15 (15: none free).
inline constexpr std::uint8_t kMpiReferences = 16;

// A frame as it goes on the wire after the STX handshake: DLE doubled, DLE ETX, the BCC.
Frame MpiFramed(std::span<const std::uint8_t> frame);

// The highest station addresses an adapter takes.
enum class MpiHighestStation : std::uint8_t { Hsa15 = 15, Hsa31 = 31, Hsa63 = 63, Hsa126 = 126 };

// The adapter initialisation, framed already (26 bytes): the PC as station `local`, the bus's
// highest station address, and whether the PC is the bus's only master.
Frame MpiAdapterInit(std::uint8_t local, MpiHighestStation highest, bool onlyMaster);

// The connection frames, unframed (`node`: the controller's station address, `remote` and
// `local`: the controller's and the PC's reference of the connection, `sequence`: its
// sequence number).
Frame MpiConnectRequest(std::uint8_t local, std::uint8_t node);
Frame MpiConnectAck(std::uint8_t remote, std::uint8_t local);
Frame MpiSetupCommunication(std::uint8_t remote, std::uint8_t local);
Frame MpiDataAck(std::uint8_t remote, std::uint8_t local, std::uint8_t sequence);
Frame MpiJob(std::uint8_t remote, std::uint8_t local, std::uint8_t sequence, std::span<const std::uint8_t> message);

// The sequence number after `sequence`: 1 after 255 (0 is never used again).
constexpr std::uint8_t NextMpiSequence(std::uint8_t sequence) {
  return sequence == 255 ? std::uint8_t{1} : static_cast<std::uint8_t>(sequence + 1);
}

// What an adapter frame (its DLEs single, without the trailer) says.
enum class MpiIndication : std::uint8_t {
  Other,
  AdapterReady,    // 01 xx 20 'V': the adapter has taken the initialisation
  AdapterError,    // 01 xx 20 'E' '=': the adapter's error text
  ConnectConfirm,  // 00 0C local remote: the controller's reference for the connection
  Disconnect,      // 00 0C/0D local xx 80: the connection of `local` was broken off
};
struct MpiFrameMeaning {
  MpiIndication indication = MpiIndication::Other;
  std::uint8_t local = 0;   // the PC's reference it names
  std::uint8_t remote = 0;  // the controller's reference it names (ConnectConfirm, Disconnect)
  bool wholeLink = false;   // Disconnect: 0x0D, every connection of the adapter
};
MpiFrameMeaning ReadMpiFrame(std::span<const std::uint8_t> frame);

}  // namespace nx::protocols::s7
