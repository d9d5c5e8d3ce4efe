// The 28-byte encapsulation that carries PCCC over TCP and UDP: mode (1 request, 2 reply),
// submode (1 connect, 7 command), a big-endian length of what follows, a 4-byte connection
// identifier, status and context. A command's PCCC part follows the header as DST, 0x05,
// SRC, 0, CMD, STS, TNS (big-endian), FNC and its parameters. Both sides are here: the
// client's connect request, command and reply check, and the server's request check and reply.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "drivers/protocols/pccc/plc2_commands.h"

namespace nx::pccc::encap {

inline constexpr std::size_t kHeaderBytes = 28;
inline constexpr std::size_t kLengthOffset = 2;
inline constexpr std::size_t kTnsOffset = 34;
// A reply (header and body) fits a 4100-byte buffer.
inline constexpr std::size_t kMaxFrameBytes = 4100;
inline constexpr std::size_t kMaxBodyBytes = kMaxFrameBytes - kHeaderBytes;
// The longest body a server takes in a request.
inline constexpr std::size_t kMaxRequestBodyBytes = 256;
inline constexpr std::uint8_t kRequestMode = 1;
inline constexpr std::uint8_t kReplyMode = 2;
inline constexpr std::uint8_t kConnectSubmode = 1;
inline constexpr std::uint8_t kCommandSubmode = 7;
// The PCCC part of a reply up to its data: DST, 5, SRC, 0, CMD, STS, TNS.
inline constexpr std::size_t kReplyHeadBytes = kHeaderBytes + 8;

using ConnectionId = std::array<std::uint8_t, 4>;

// The connect request: the header alone, context 4 and 5.
std::vector<std::uint8_t> BuildConnectRequest();

// The command frame of a PCCC message in the library's form (DST, SRC, CMD, STS, TNS
// little-endian, FNC, ...): empty when the message is shorter than its header or longer than
// a frame holds.
std::vector<std::uint8_t> BuildCommand(const ConnectionId& id, std::span<const std::uint8_t> message);

// The identifier a connect reply gives: exactly 28 bytes, mode 2, submode 1.
std::optional<ConnectionId> ConnectReplyId(std::span<const std::uint8_t> reply);

// The TNS a frame's PCCC part carries; nothing when it is shorter.
std::optional<std::uint16_t> FrameTns(std::span<const std::uint8_t> frame);

enum class ReplyKind : std::uint8_t {
  Good,
  Late,    // the TNS of an older command: another reply may follow
  Frame,   // not a reply to the command
  Status,  // STS not 0
};

struct CommandReply {
  ReplyKind kind = ReplyKind::Frame;
  std::uint8_t sts = 0;
  std::uint8_t extSts = 0;
  std::span<const std::uint8_t> data;  // Good: the bytes from 36 on
};

// The reply to the command sent with `tns` when `counter` is the connection's newest TNS;
// `expectedBytes` is the data a read asks for (0 for a write).
CommandReply CheckCommandReply(std::span<const std::uint8_t> reply, std::uint16_t tns, std::uint16_t counter,
                               std::size_t expectedBytes);

// ---- The server's side ----

// The smallest command a server takes: the PCCC head and the 16-bit address.
inline constexpr std::size_t kMinRequestBodyBytes = 10;

struct ServerAnswer {
  bool close = false;  // malformed: the connection is closed without a reply
  std::vector<std::uint8_t> reply;
};

// The header's length field.
std::size_t BodyLength(std::span<const std::uint8_t> header);

// The answer to one whole request frame (28 bytes and the length field's body) of a
// connection that a connect reply names `id`: a connect request is echoed as the reply with
// the identifier, a command is answered by `answer` (CMD, STS, TNS, then the address and
// parameters) over the request with DST and SRC exchanged. A body above 256 bytes or too
// short for its command is malformed.
using CommandAnswerer =
    std::function<plc2::Answer(std::uint8_t cmd, std::uint16_t address, std::span<const std::uint8_t> parameters)>;
ServerAnswer ServeRequest(std::span<const std::uint8_t> frame, const ConnectionId& id, const CommandAnswerer& answer);

}  // namespace nx::pccc::encap
