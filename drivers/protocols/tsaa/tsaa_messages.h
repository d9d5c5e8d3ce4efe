// The datagram messages of Triconex communication modules: the subscription a host sends for
// the bins it wants, the write request, the data update the module pushes at the subscribed
// period (one or several frames, each a run of blocks of bin data) and the write response.
// Every message starts with its type, the node number, a model flag (Trident 1, Tricon 0) and
// a length of every byte but the closing CRC-32, which is stored least significant byte first.
// Pure code: no framework, socket or clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nx::protocols::tsaa {

using Bytes = std::vector<std::uint8_t>;

enum class Family : std::uint8_t { Tricon = 0, Trident = 1 };

inline constexpr std::uint8_t kTypeUpdate = 1;
inline constexpr std::uint8_t kTypeSubscribe = 2;
inline constexpr std::uint8_t kTypeWrite = 3;
inline constexpr std::uint8_t kTypeWriteResponse = 4;

inline constexpr int kBinCount = 13;
inline constexpr std::size_t kCrcBytes = 4;
inline constexpr std::size_t kHeadBytes = 8;        // type to length, in every message
inline constexpr std::size_t kWriteHeadBytes = 12;  // the head, the item count and two zero bytes
inline constexpr std::size_t kWriteItemHeadBytes = 8;
inline constexpr std::size_t kLongestWrite = 1024;  // a write message, CRC included
inline constexpr std::size_t kWriteResponseBytes = 16;

// The CRC-32 of `bytes` (IEEE 802.3).
std::uint32_t MessageCrc(std::span<const std::uint8_t> bytes);
// Whether the last four bytes of `message` are the CRC of the bytes before them.
bool CrcHolds(std::span<const std::uint8_t> message);
// The last four bytes of `message` made the CRC of the bytes before them (a message changed
// on purpose); nothing for a message shorter than the CRC.
void ReplaceCrc(Bytes& message);

// The subscription: bit n of `binMask` for bin n, the update period in ms.
Bytes Subscription(std::uint8_t node, Family family, std::uint16_t binMask, std::uint16_t periodMs);

// One item of a write: `count` elements from `offset` of `bin`, `data` already encoded (a bit
// of a bits bin one byte, any other element four, in the family's word order).
struct WriteItem {
  std::uint8_t bin = 0;
  std::uint16_t offset = 0;
  std::uint16_t count = 1;
  std::uint8_t elementBytes = 4;
  Bytes data;
};

// A 32-bit element in the family's order: big-endian on Trident, little-endian on Tricon.
void AppendWord(Bytes& out, std::uint32_t word, Family family);
std::uint32_t WordAt(std::span<const std::uint8_t> four, Family family);

// The write messages of `items` in their order, no message longer than kLongestWrite: items
// are packed while they fit, and an item too long for one message goes out in pieces of
// consecutive offsets. The first message carries `sequence`, each next one the number after.
// Empty when an item's data are not `count` elements of `elementBytes` (1 or 4).
std::vector<Bytes> WriteMessages(std::uint8_t node, Family family, std::uint8_t sequence,
                                 std::span<const WriteItem> items);

// ---- replies ----

// What is wrong with a message from the module.
enum class Fault : std::uint8_t {
  None,
  MessageType,  // byte 0 is not the message's type
  NodeNumber,
  Model,
  Format,  // too short, or its length, blocks or counts disagree with its size
  Crc,
  OldSequence,  // a write response to another message than the one in flight
};

struct WriteResponse {
  Fault fault = Fault::None;
  std::uint8_t code = 0;  // 0: success
  std::uint8_t subReason = 0;
};
WriteResponse DecodeWriteResponse(std::span<const std::uint8_t> datagram, std::uint8_t node, Family family,
                                  std::uint8_t sequence);

// The module's side: a write response.
Bytes WriteResponseMessage(std::uint8_t node, Family family, std::uint8_t sequence, std::uint8_t code,
                           std::uint8_t subReason);

}  // namespace nx::protocols::tsaa
