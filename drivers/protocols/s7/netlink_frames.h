// The framing of NetLink Ethernet-to-MPI gateways: an 8-byte header whose third byte counts
// the bytes after it, and 16 bytes before the data of every read or write of one item of a PLC
// at an MPI address; and the release of a station the gateway talked to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "drivers/protocols/s7/iso_transport.h"
#include "drivers/protocols/s7/memory_areas.h"

namespace nx::protocols::s7 {

inline constexpr std::size_t kNetLinkHeaderBytes = 8;
inline constexpr std::size_t kNetLinkRequestBytes = 16;
// The most data bytes a reply may carry.
inline constexpr std::size_t kNetLinkLongestData = 247;

enum class NetLinkFunction : std::uint8_t {
  DataBlock = '1',
  Flags = '3',
  InputsOutputs = '4',
  Counters = '5',
  Timers = '6',
  Release = '?',
};

// One item of a NetLink job: where it lies and how many bytes (counters and timers: elements).
struct NetLinkItem {
  NetLinkFunction function = NetLinkFunction::DataBlock;
  std::uint8_t areaByte = 0;        // byte 9: outputs 1, a data block's start high byte, else 0
  std::uint16_t numberOrStart = 0;  // bytes 10-11, low byte first: a data block's number, else the start
  std::uint8_t startLowByte = 0;    // byte 12: a data block's start low byte, else 0
  std::uint8_t count = 0;
};

// The item of `memoryClass` (data blocks, V memory, flags, inputs, outputs, counters, timers)
// at `start` (bytes, or the element number of counters and timers); nothing for classes the
// gateway has no function for.
std::optional<NetLinkItem> NetLinkItemOf(MemoryClass memoryClass, std::uint16_t dataBlock, std::uint16_t start,
                                         std::uint8_t count);

// A read, or a write with `data` behind the 16 bytes.
Frame NetLinkJob(const NetLinkItem& item, std::uint8_t reference, std::uint8_t mpiAddress, bool write,
                 std::span<const std::uint8_t> data = {});
// The release of the station at `mpiAddress`.
Frame NetLinkRelease(std::uint8_t reference, std::uint8_t mpiAddress);

// The whole frame's length from its header.
std::size_t NetLinkFrameLength(std::span<const std::uint8_t, kNetLinkHeaderBytes> header);

enum class NetLinkVerdict : std::uint8_t {
  Good,
  Ignore,     // the answer to an earlier frame: read on
  Error,      // the gateway's error code, `errorCode`
  Malformed,  // no answer to this frame
};
struct NetLinkReply {
  NetLinkVerdict verdict = NetLinkVerdict::Malformed;
  std::uint8_t errorCode = 0;
  std::span<const std::uint8_t> data;
};
// Checks a whole frame as the answer to the frame with `reference` and `function`; a write and a
// release are answered without data.
NetLinkReply CheckNetLinkReply(std::span<const std::uint8_t> frame, std::uint8_t reference, NetLinkFunction function,
                               bool withoutData);

}  // namespace nx::protocols::s7
