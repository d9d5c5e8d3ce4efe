// ADS over AMS/TCP: the 6-byte AMS/TCP header (two reserved bytes and the length of the AMS
// packet), the 32-byte AMS header (target and source address, command, state flags, data
// length, error code, invoke ID) and the data of the ADS read, write and read-write commands.
// The reply check compares a reply with the request it answers and takes every length in it
// (AMS data length, ADS read length) against the request and the bytes there are before use.
// Pure code: no socket or clock. Numbers are little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nx::ads {

using AmsBytes = std::vector<std::uint8_t>;
using NetId = std::array<std::uint8_t, 6>;

inline constexpr std::uint16_t kAmsTcpPort = 48898;
inline constexpr std::size_t kAmsTcpHeaderBytes = 6;
inline constexpr std::size_t kAmsHeaderBytes = 32;
inline constexpr std::size_t kAmsFrameHead = kAmsTcpHeaderBytes + kAmsHeaderBytes;
// Where the AMS/TCP length lies, and the largest AMS packet this system takes.
inline constexpr std::size_t kAmsTcpLengthAt = 2;
inline constexpr std::uint32_t kMaxAmsPacketBytes = 8 * 1024 * 1024;

// ADS commands.
inline constexpr std::uint16_t kCommandReadDeviceInfo = 1;
inline constexpr std::uint16_t kCommandRead = 2;
inline constexpr std::uint16_t kCommandWrite = 3;
inline constexpr std::uint16_t kCommandReadState = 4;
inline constexpr std::uint16_t kCommandWriteControl = 5;
inline constexpr std::uint16_t kCommandAddNotification = 6;
inline constexpr std::uint16_t kCommandDeleteNotification = 7;
inline constexpr std::uint16_t kCommandNotification = 8;
inline constexpr std::uint16_t kCommandReadWrite = 9;

// State flags: a request or a response, always over TCP.
inline constexpr std::uint16_t kStateRequest = 0x0004;
inline constexpr std::uint16_t kStateResponse = 0x0005;
inline constexpr std::uint16_t kStateResponseBit = 0x0001;

// ADS error codes this system gives or expects.
inline constexpr std::uint32_t kErrorNone = 0;
inline constexpr std::uint32_t kErrorNoRoute = 7;                  // target machine not found
inline constexpr std::uint32_t kErrorServiceNotSupported = 0x701;  // 1793
inline constexpr std::uint32_t kErrorInvalidSize = 0x705;          // 1797: parameter size not correct
inline constexpr std::uint32_t kErrorSymbolNotFound = 0x710;       // 1808
inline constexpr std::uint32_t kErrorClientTimeout = 0x745;        // 1861
// Socket errors of a transport that cannot reach the target.
inline constexpr std::uint32_t kErrorConnectionRefused = 10061;
inline constexpr std::uint32_t kErrorConnectionTimedOut = 10060;
inline constexpr std::uint32_t kErrorHostUnreachable = 10065;

// Index groups of symbolic access.
inline constexpr std::uint32_t kGroupSymbolHandleByName = 0xF003;
inline constexpr std::uint32_t kGroupSymbolValueByHandle = 0xF005;
inline constexpr std::uint32_t kGroupReleaseSymbolHandle = 0xF006;
inline constexpr std::uint32_t kGroupSymbolInfoByNameEx = 0xF009;
inline constexpr std::uint32_t kGroupSymbolUpload = 0xF00B;
inline constexpr std::uint32_t kGroupSymbolUploadInfo = 0xF00C;
inline constexpr std::uint32_t kGroupDataTypeUpload = 0xF00E;
inline constexpr std::uint32_t kGroupSymbolUploadInfo2 = 0xF00F;
inline constexpr std::uint32_t kGroupSumRead = 0xF080;
inline constexpr std::uint32_t kGroupSumWrite = 0xF081;
inline constexpr std::uint32_t kGroupSumReadWrite = 0xF082;

// One end of an AMS route.
struct AmsAddress {
  NetId netId{};
  std::uint16_t port = 0;

  bool operator==(const AmsAddress&) const = default;
};

// The 8-byte AMS address the library's callers pass: the Net ID, then the port.
AmsAddress AmsAddressFrom(std::span<const std::uint8_t, 8> bytes);

struct AmsHeader {
  AmsAddress target{};
  AmsAddress source{};
  std::uint16_t command = 0;
  std::uint16_t stateFlags = kStateRequest;
  std::uint32_t errorCode = 0;
  std::uint32_t invokeId = 0;
};

// A whole frame: AMS/TCP header, AMS header (its data length from `data`) and the data.
AmsBytes AmsFrame(const AmsHeader& header, std::span<const std::uint8_t> data);

// The data of the requests.
AmsBytes ReadRequestData(std::uint32_t group, std::uint32_t offset, std::uint32_t length);
AmsBytes WriteRequestData(std::uint32_t group, std::uint32_t offset, std::span<const std::uint8_t> data);
AmsBytes ReadWriteRequestData(std::uint32_t group, std::uint32_t offset, std::uint32_t readLength,
                              std::span<const std::uint8_t> data);
// The data of the replies: the ADS result, then the read length and the bytes for a read and
// a read-write.
AmsBytes ResultReplyData(std::uint32_t result);
AmsBytes ReadReplyData(std::uint32_t result, std::span<const std::uint8_t> data);

// A frame split into its header and its data; nothing when the bytes are no whole frame (the
// AMS/TCP length and the AMS data length must both match the bytes there are).
struct AmsPacket {
  AmsHeader header;
  std::span<const std::uint8_t> data;
};
std::optional<AmsPacket> ParseAmsFrame(std::span<const std::uint8_t> frame);

// The length of the AMS packet the AMS/TCP header at the start of `bytes` announces; nothing
// while fewer than 6 bytes are there, or when the reserved bytes are not zero or the length
// exceeds kMaxAmsPacketBytes.
std::optional<std::uint32_t> AmsTcpPacketLength(std::span<const std::uint8_t> bytes);

// The fields of a read, write or read-write request: the index group and offset, the length to
// read (a write's: its data length) and the data written.
struct AdsRequest {
  std::uint32_t group = 0;
  std::uint32_t offset = 0;
  std::uint32_t readLength = 0;
  std::span<const std::uint8_t> data;
};

enum class RequestCause : std::uint8_t {
  Ok,
  NotRequest,   // the state flags mark a response
  Unsupported,  // a command other than read, write and read-write
  WrongLength,  // data that is not as long as the request's fields say
};

struct AdsRequestCheck {
  RequestCause cause = RequestCause::WrongLength;
  AdsRequest request;
};

// The request a parsed frame carries, every length in it checked against its data.
AdsRequestCheck ParseAdsRequest(const AmsPacket& packet);

enum class ReplyCause : std::uint8_t {
  Ok,
  NotResponse,   // the state flags do not mark a response
  WrongCommand,  // the command of another request
  WrongRoute,    // not from the request's target to its source
  AmsError,      // a non-zero error code in the AMS header
  AdsError,      // a non-zero ADS result
  Short,         // fewer data bytes than the reply's fields
  WrongLength,   // a read length beyond the length asked, or other than the bytes that follow
};

struct AdsReply {
  ReplyCause cause = ReplyCause::Short;
  std::uint32_t error = 0;  // the AMS error code or the ADS result
  std::span<const std::uint8_t> data;
};

// Checks a parsed reply against the request it answers (same invoke ID: the caller matched it).
// `readLength` is the most bytes a read or read-write may return; a read passes only with
// exactly that many, a read-write with at most that many.
AdsReply CheckAdsReply(const AmsHeader& request, std::uint32_t readLength, const AmsPacket& reply);

}  // namespace nx::ads
