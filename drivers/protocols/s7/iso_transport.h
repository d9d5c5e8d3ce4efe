// ISO transport over TCP as S7 controllers speak it: the TPKT header (version 3, a 16-bit
// length of the whole packet) and the ISO 8073 class 0 TPDUs of a connection: the connection
// request and its confirm, the data TPDU that carries every S7 message, and the error TPDU a
// peer answers with when it refuses one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nx::protocols::s7 {

using Frame = std::vector<std::uint8_t>;

inline constexpr std::size_t kTpktHeaderBytes = 4;
inline constexpr std::uint8_t kTpktVersion = 0x03;
// The longest packet the driver takes in: a length above it (or below a data TPDU's 7 bytes)
// is no packet of a connection in order.
inline constexpr std::size_t kLongestTpkt = 1024;
inline constexpr std::size_t kShortestTpkt = 7;

inline constexpr std::uint8_t kTpduConnectionRequest = 0xE0;
inline constexpr std::uint8_t kTpduConnectionConfirm = 0xD0;
inline constexpr std::uint8_t kTpduData = 0xF0;
inline constexpr std::uint8_t kTpduError = 0x70;
inline constexpr std::uint8_t kLastDataUnit = 0x80;
// TPKT and the 3-byte data TPDU header before an S7 message.
inline constexpr std::size_t kDataHeaderBytes = 7;

// The packet length a TPKT header gives; nothing for a header of another version or a length
// outside kShortestTpkt to kLongestTpkt.
std::optional<std::size_t> TpktLength(std::span<const std::uint8_t> header);

// The called TSAP of an S7-300/400 CPU: the link type (1 PG, 2 OP, 3 PC), then the rack in
// the upper 3 bits and the slot in the lower 5 bits.
std::uint16_t CpuCalledTsap(std::uint32_t linkType, std::uint8_t rack, std::uint8_t slot);
// The calling TSAP the driver gives S7-300/400 CPUs.
inline constexpr std::uint16_t kCpuCallingTsap = 0x5658;

// The connection request: class 0, TPDU size 512, the two TSAPs high byte first.
Frame ConnectionRequest(std::uint16_t sourceReference, std::uint16_t callingTsap, std::uint16_t calledTsap);

enum class TransportVerdict : std::uint8_t {
  Good,
  Refused,    // an error TPDU for this connection: `cause` holds its reject cause
  Malformed,  // another TPDU, a length that does not add up, a wrong reference or class
};
struct ConnectionConfirm {
  TransportVerdict verdict = TransportVerdict::Malformed;
  std::uint16_t remoteReference = 0;
  std::uint8_t cause = 0;
};
// Checks a whole packet (TPKT header first) as the confirm of the request from `sourceReference`.
ConnectionConfirm CheckConnectionConfirm(std::span<const std::uint8_t> packet, std::uint16_t sourceReference);

// The reject cause of an error TPDU packet addressed to `sourceReference`; nothing for any other.
std::optional<std::uint8_t> ErrorTpduCause(std::span<const std::uint8_t> packet, std::uint16_t sourceReference);

// A data TPDU packet (last data unit) carrying `message`.
Frame DataPacket(std::span<const std::uint8_t> message);

}  // namespace nx::protocols::s7
