/*
 * Reads and writes the 8-byte header that starts a UA TCP chunk, and judges sequence numbers. A
 * writer calls BeginChunk, appends the body to the same vector, then calls FinishChunk with the
 * offset at which the chunk began. The functions keep no state between calls.
 */
#include "plugins/uabridge/transport/ua_tcp.h"

#include <cstring>

namespace nx::ua::tcp {
namespace {

// Indexed by the value of MessageType, so both lists must keep the same order.
constexpr char kTypeNames[][4] = {"HEL", "ACK", "ERR", "RHE", "OPN", "MSG", "CLO"};
// A sender wraps its sequence numbers after 4294966271 to a number below 1024.
constexpr std::uint32_t kWrapFrom = 4294966271u;
constexpr std::uint32_t kWrapTo = 1024;

}  // namespace

HeaderResult ParseHeader(std::span<const std::uint8_t> bytes, Header& header) {
  if (bytes.size() < kHeaderSize) return HeaderResult::TooShort;
  bool known = false;
  for (std::size_t index = 0; index < std::size(kTypeNames); ++index) {
    if (std::memcmp(bytes.data(), kTypeNames[index], 3) == 0) {
      header.type = static_cast<MessageType>(index);
      known = true;
    }
  }
  if (!known) return HeaderResult::UnknownType;
  const std::uint8_t chunk = bytes[3];
  // The type is already stored here, so a header is complete only when the result is Ok.
  if (chunk != 'F' && chunk != 'C' && chunk != 'A') return HeaderResult::BadChunkType;
  header.chunk = static_cast<ChunkType>(chunk);
  header.size = static_cast<std::uint32_t>(bytes[4]) | static_cast<std::uint32_t>(bytes[5]) << 8 |
                static_cast<std::uint32_t>(bytes[6]) << 16 | static_cast<std::uint32_t>(bytes[7]) << 24;
  return HeaderResult::Ok;
}

void BeginChunk(std::vector<std::uint8_t>& out, MessageType type, ChunkType chunk) {
  const char* name = kTypeNames[static_cast<std::size_t>(type)];
  out.insert(out.end(), name, name + 3);
  out.push_back(static_cast<std::uint8_t>(chunk));
  out.insert(out.end(), 4, 0);
}

void FinishChunk(std::vector<std::uint8_t>& out, std::size_t start) {
  const auto size = static_cast<std::uint32_t>(out.size() - start);
  // Little-endian, as ParseHeader reads it: a size of 300 is written as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) out[start + 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
}

bool IsNextSequenceNumber(std::uint32_t last, std::uint32_t next) {
  if (next == last + 1 && last != 0xFFFFFFFFu) return true;
  // After 4294966272 a next of 5 passes; after 4294966271 it does not.
  return last > kWrapFrom && next < kWrapTo;
}

}  // namespace nx::ua::tcp
