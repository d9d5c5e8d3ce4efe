// The server side of ISO transport and S7 jobs, for a PC that answers controllers: the
// transport TPDUs it answers with (connect confirm, disconnect confirm, error TPDU), the S7 job
// header and 12-byte item addresses it takes apart, and the acknowledgement packet that carries
// every answer to a job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "drivers/protocols/s7/iso_transport.h"
#include "drivers/protocols/s7/s7_messages.h"

namespace nx::protocols::s7 {

inline constexpr std::uint8_t kTpduDisconnectRequest = 0x80;
inline constexpr std::uint8_t kTpduDisconnectConfirm = 0xC0;
inline constexpr std::uint8_t kAck = 0x02;  // an acknowledgement without data
inline constexpr std::size_t kJobHeaderBytes = 10;
inline constexpr std::size_t kItemAddressBytes = 12;
// TPKT, the data TPDU header and the 12-byte acknowledgement header before the parameters.
inline constexpr std::size_t kAckOverheadBytes = kDataHeaderBytes + 12;

// The confirm of a connection request TPDU (no TPKT header, at least 7 bytes): the request as
// it came, type 0xD0, its source reference as destination and source reference 0.
Frame ConnectConfirmFor(std::span<const std::uint8_t> requestTpdu);
Frame DisconnectConfirm(std::uint16_t destination);
// An error TPDU with the reject cause and the echoed bytes as its 0xC1 parameter (at most 255).
Frame ErrorTpdu(std::uint16_t destination, std::uint8_t cause, std::span<const std::uint8_t> echoed);

struct JobHeader {
  std::uint8_t protocolId = 0;
  std::uint8_t type = 0;  // ROSCTR
  std::uint16_t redundancy = 0;
  std::uint16_t pduReference = 0;
  std::uint16_t parameterBytes = 0;
  std::uint16_t dataBytes = 0;
};
// The 10-byte header at the start of `message`; nothing when fewer bytes came.
std::optional<JobHeader> ReadJobHeader(std::span<const std::uint8_t> message);

// A 12-byte item address (item type 0x12, length 0x0A, syntax S7ANY); nothing for an item of
// any other type or syntax.
std::optional<ItemAddress> ReadItemAddress(std::span<const std::uint8_t, kItemAddressBytes> item);

// The bytes of a data item's value: its length field counts bits for the transport sizes
// 0x03 (bit), 0x04 (bytes) and 0x05 (integers), bytes for the others (0x07 real, 0x09 octets).
std::size_t DataItemBytes(std::uint8_t dataTransportSize, std::uint16_t lengthField);

// An acknowledgement in its data packet: the job's protocol id and PDU reference, the 16-bit
// error value as class and code, then the parameters and the data.
Frame AckPacket(const JobHeader& job, std::uint8_t type, std::uint16_t error, std::span<const std::uint8_t> parameters,
                std::span<const std::uint8_t> data);

}  // namespace nx::protocols::s7
