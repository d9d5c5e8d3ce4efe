// Frames of the Ethernet base controllers' protocol, one to a UDP datagram: the 9-byte "HAP"
// header (sequence number, CRC-16/XMODEM and the length of the covered bytes from offset 9, all
// little-endian), the function code and its data. Requests end in 0xFF, which some functions
// leave out of the length. A base answers in one of two formats, told by the first data byte of a
// reply; format-1 requests carry the marker 0xB1 0x00 after the function code. Pure code: no
// socket or clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nx::koyo {

inline constexpr std::size_t kEbcHeaderLength = 9;
inline constexpr std::size_t kMaxEbcFrame = 512;
inline constexpr std::uint16_t kEbcDefaultPort = 28784;

enum class EbcFunction : std::uint8_t {
  Identify = 0x01,
  WriteOutputs = 0x06,
  ReadImage = 0x07,
  ReadBaseDefinition = 0x08,
  Watchdog = 0x0C,
  Heartbeat = 0x14,
  ModuleStatus = 0x17,
  Refresh = 0x18,
  SerialItem = 0x23,
};

// How a request ends, as the connection and the device hand it on.
enum class EbcResult : int {
  Failed = 0,  // failed attempt without a message
  Success = 1,
  DeviceStatus = 2,  // a nonzero status word; not repeated
  NoReply = 5,
  Late = 6,        // a reply to an earlier attempt: keep waiting
  FirstOfTwo = 7,  // the first of the watchdog's two replies: keep waiting
  FrameError = 2510,
  WrongLayout = 2512,
  UnsupportedFormat = 2514,
  ModbusException = 2528,
  ModbusBadLength = 2530,
  ModbusBadAddress = 2532,
};

// The serial item whose reply is the port configuration block, without a status word.
inline constexpr std::uint8_t kEbcPortConfigItem = 0x87;
// A module status word the device also gives while it is fine.
inline constexpr std::uint16_t kEbcStatusBusy = 0x8006;

std::uint16_t EbcCrc(std::span<const std::uint8_t> bytes);

// Sequence numbers run modulo 65536; a reply up to this many behind is late, not wrong.
inline constexpr std::uint16_t kEbcLateWindow = 10;

// Requests. `format` is the device's last known format (0 or 1).
std::vector<std::uint8_t> EbcIdentify(std::uint16_t sequence);
std::vector<std::uint8_t> EbcReadImage(std::uint16_t sequence, int format);
std::vector<std::uint8_t> EbcReadBaseDefinition(std::uint16_t sequence);
std::vector<std::uint8_t> EbcWatchdog(std::uint16_t sequence, std::uint32_t timeoutMs);
std::vector<std::uint8_t> EbcHeartbeat(std::uint16_t sequence);
std::vector<std::uint8_t> EbcModuleStatus(std::uint16_t sequence, bool terminatorIo);
std::vector<std::uint8_t> EbcRefresh(std::uint16_t sequence);
// `outputBlock` as EbcStreamWriter builds it, ending in 0xFF; empty when the frame would not fit.
std::vector<std::uint8_t> EbcWriteOutputs(std::uint16_t sequence, int format,
                                          std::span<const std::uint8_t> outputBlock);
// `itemData` is what follows the item code and port number, without the closing 0xFF.
std::vector<std::uint8_t> EbcSerialItem(std::uint16_t sequence, std::uint8_t item, std::uint8_t port,
                                        std::span<const std::uint8_t> itemData);

// What a request expects of its reply.
struct EbcExpectation {
  EbcFunction function = EbcFunction::Identify;
  std::uint16_t sequence = 0;
  std::uint8_t item = 0;          // SerialItem: the item code asked for
  std::size_t minImageBytes = 0;  // WriteOutputs, ReadImage: the size of a complete image
};

struct EbcReply {
  std::uint16_t sequence = 0;
  bool hasStatus = false;
  std::uint16_t status = 0;
  int format = 0;                      // from the first data byte
  std::span<const std::uint8_t> data;  // inside the datagram
};

// Checks a datagram against what the request expects: the header and length against the bytes
// received, the sequence number, the image size, the format and the CRC. Success: `reply` holds
// the data (the stream is the caller's to walk); Late: keep waiting; DeviceStatus: an image reply
// with a nonzero status word. A status word of Watchdog and ModuleStatus replies is in `reply`
// with Success.
EbcResult CheckEbcReply(const EbcExpectation& expect, std::span<const std::uint8_t> datagram, EbcReply& reply);

// True when a Watchdog or ModuleStatus status word ends the request's retries.
bool EbcStatusStopsRetries(std::uint16_t status);

// Replies, as a simulated base sends them. `data` starts with the format marker for format 1.
std::vector<std::uint8_t> EbcReplyFrame(std::uint16_t sequence, std::span<const std::uint8_t> data);
std::vector<std::uint8_t> EbcStatusReplyFrame(std::uint16_t sequence, std::uint16_t status,
                                              std::span<const std::uint8_t> data);

// What a simulated base reads from a request: the function, its data between the code and the
// last byte, and its sequence number. False when the header, length, CRC or closing byte is wrong.
struct EbcRequest {
  std::uint16_t sequence = 0;
  EbcFunction function = EbcFunction::Identify;
  std::span<const std::uint8_t> data;  // after the code, up to the closing 0xFF (excluded)
};
bool ParseEbcRequest(std::span<const std::uint8_t> datagram, EbcRequest& request);

}  // namespace nx::koyo
