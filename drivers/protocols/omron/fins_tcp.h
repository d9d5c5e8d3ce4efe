// FINS/TCP: the 16-byte header that carries each FINS frame on a TCP stream ("FINS", the length
// of what follows the length field, the command, the error code; big-endian 32-bit numbers),
// and the node address exchange that opens each connection: the client asks for a node number
// (0: any free one) and the server answers with the client's node and its own. Pure code: no
// framework, socket or clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "drivers/protocols/omron/fins_frames.h"

namespace nx::omron {

inline constexpr std::size_t kFinsTcpHeaderBytes = 16;
// The length field (bytes 4 to 7) counts what follows it.
inline constexpr std::size_t kFinsTcpLengthAt = 4;
inline constexpr std::size_t kFinsTcpCountedFrom = 8;
// The largest message the driver takes: the header and the longest FINS response.
inline constexpr std::size_t kFinsTcpMaxMessage = kFinsTcpHeaderBytes + 2048;

inline constexpr std::uint32_t kFinsTcpNodeRequest = 0;   // client to server
inline constexpr std::uint32_t kFinsTcpNodeResponse = 1;  // server to client
inline constexpr std::uint32_t kFinsTcpFrameSend = 2;     // a FINS frame, either way
inline constexpr std::uint32_t kFinsTcpFrameError = 3;    // the server could not take a frame

// Whether the bytes start with a FINS/TCP header's "FINS" (a bare FINS frame starts with its ICF).
bool IsFinsTcp(std::span<const std::uint8_t> bytes);

// The node address request: `clientNode` 0 asks the server to choose.
FinsBytes FinsTcpNodeRequest(std::uint8_t clientNode);
// A FINS frame in its FINS/TCP header.
FinsBytes FinsTcpFrame(std::span<const std::uint8_t> fins);
// The same with a command and error code of the caller's (a server's answers).
FinsBytes FinsTcpMessage(std::uint32_t command, std::uint32_t error, std::span<const std::uint8_t> body);

enum class FinsTcpCause : std::uint8_t {
  Ok,
  Short,        // fewer bytes than a header
  NotFins,      // no "FINS" at the start
  WrongLength,  // the length field disagrees with the bytes given
  Error,        // a non-zero error code (or a frame error notice): the server refused
};

struct FinsTcpRead {
  FinsTcpCause cause = FinsTcpCause::Short;
  std::uint32_t command = 0;
  std::uint32_t error = 0;
  std::span<const std::uint8_t> body;  // after the header
};

// Reads one whole message, as the framer cut it.
FinsTcpRead ReadFinsTcp(std::span<const std::uint8_t> message);

struct FinsTcpNodes {
  std::uint8_t client = 0;
  std::uint8_t server = 0;
};

// The two nodes of a passing node address response; nothing for anything else.
std::optional<FinsTcpNodes> FinsTcpNodesOf(const FinsTcpRead& read);

}  // namespace nx::omron
