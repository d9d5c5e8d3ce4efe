// The EtherNet/IP encapsulation: the 24-byte header in front of every frame on TCP port 44818,
// its command and status codes, and the two session frames (Register and UnRegister Session).
// All fields are little-endian. Pure code: no sockets, no clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/bytes/byte_reader.h"

namespace nx::enip {

inline constexpr std::uint16_t kEnipTcpPort = 44818;
inline constexpr std::size_t kEncapHeaderSize = 24;
// Where the 16-bit count of the bytes behind the header sits, for a length-field framer.
inline constexpr std::size_t kEncapLengthOffset = 2;
// The largest body the 16-bit length field can state.
inline constexpr std::size_t kEncapMaxBody = 0xFFFF;

enum class EncapCommand : std::uint16_t {
  Nop = 0x0000,
  ListServices = 0x0004,
  ListIdentity = 0x0063,
  ListInterfaces = 0x0064,
  RegisterSession = 0x0065,
  UnRegisterSession = 0x0066,
  SendRRData = 0x006F,
  SendUnitData = 0x0070,
};

// Status codes a target puts in the header of its reply.
enum class EncapStatus : std::uint32_t {
  Success = 0x0000,
  InvalidCommand = 0x0001,
  InsufficientMemory = 0x0002,
  IncorrectData = 0x0003,
  InvalidSession = 0x0064,
  InvalidLength = 0x0065,
  UnsupportedProtocol = 0x0069,
};

struct EncapHeader {
  std::uint16_t command = 0;
  std::uint16_t length = 0;  // bytes that follow the header
  std::uint32_t session = 0;
  std::uint32_t status = 0;
  // The eight sender-context bytes read little-endian: the low 32 bits are the first four
  // bytes on the wire. A target echoes them unchanged.
  std::uint64_t context = 0;
  std::uint32_t options = 0;
};

// Why a frame was refused; Ok when it was taken.
enum class EncapError {
  Ok,
  Short,           // fewer than 24 bytes, or fewer body bytes than the length states
  LengthMismatch,  // more bytes than the header states
  BodyTooLong,     // a body the 16-bit length cannot state (encoding only)
};
std::string_view EncapErrorName(EncapError error);

// Appends the 24 header bytes as given (the length is written as it stands).
void AppendEncapHeader(std::vector<std::uint8_t>& out, const EncapHeader& header);

// A whole frame: the header with its length set to body.size(), then the body. A body longer
// than kEncapMaxBody is refused (BodyTooLong) and `out` is left untouched.
EncapError EncodeEncapFrame(std::vector<std::uint8_t>& out, EncapHeader header,
                            std::span<const std::uint8_t> body);

// Reads 24 header bytes; false (nothing consumed) when fewer remain.
bool ReadEncapHeader(bytes::ByteReader& reader, EncapHeader& header);

struct EncapFrame {
  EncapHeader header;
  std::span<const std::uint8_t> body;  // points into the decoded bytes
};

// One whole frame, exactly as long as its header says.
EncapError DecodeEncapFrame(std::span<const std::uint8_t> frame, EncapFrame& out);

// Register Session: 28 bytes, session handle 0, protocol version 1 and option flags 0.
inline constexpr std::uint16_t kEncapProtocolVersion = 1;
inline constexpr std::size_t kRegisterSessionSize = kEncapHeaderSize + 4;
std::vector<std::uint8_t> BuildRegisterSession(std::uint64_t context = 0);
// UnRegister Session: 24 bytes with the session handle and no body.
std::vector<std::uint8_t> BuildUnRegisterSession(std::uint32_t session);

struct RegisterSessionData {
  std::uint16_t version = 0;
  std::uint16_t options = 0;
};
// The 4-byte body of a Register Session request or reply; false when it is not 4 bytes.
bool DecodeRegisterSessionData(std::span<const std::uint8_t> body, RegisterSessionData& out);

}  // namespace nx::enip
