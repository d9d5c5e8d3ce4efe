// What the uabridge tests share: a clock moved by hand, hex text to bytes, and a client side
// of UA TCP that builds the chunks a client sends and reads the ones the server answers.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/uabridge/channel/ua_clock.h"
#include "plugins/uabridge/encoding/ua_structures.h"
#include "plugins/uabridge/transport/ua_tcp.h"

namespace nx::ua::test {

class ManualClock final : public UaClock {
 public:
  std::uint64_t SteadyMs() override { return ms; }
  DateTime Now() override { return 133000000000000000LL + static_cast<DateTime>(ms) * 10000; }
  // Atomic: a test's driver thread reads the time of its notifications while the test moves it.
  std::atomic<std::uint64_t> ms{1000};
};

std::vector<std::uint8_t> Hex(const std::string& text);

tcp::Hello DefaultHello();
std::vector<std::uint8_t> HelloChunk(const tcp::Hello& hello);
// An OpenSecureChannel request (Issue, or Renew on `channelId`).
std::vector<std::uint8_t> OpenChunk(std::uint32_t channelId, std::uint32_t sequence, std::uint32_t requestId,
                                    SecurityTokenRequestType type, std::uint32_t lifetimeMs = 60000,
                                    const char* policy = "http://opcfoundation.org/UA/SecurityPolicy#None");
// A symmetric chunk (MSG or CLO) carrying `body`.
std::vector<std::uint8_t> SymmetricChunk(tcp::MessageType type, tcp::ChunkType chunk, std::uint32_t channelId,
                                         std::uint32_t tokenId, std::uint32_t sequence, std::uint32_t requestId,
                                         const std::vector<std::uint8_t>& body);

template <typename T>
std::vector<std::uint8_t> RequestBody(std::uint32_t encodingId, const T& request) {
  std::vector<std::uint8_t> out;
  Encoder e(out);
  Write(e, NodeId::Numeric(0, encodingId));
  Write(e, request);
  return out;
}

// One chunk the server sent, split into its parts.
struct Received {
  tcp::Header header;
  std::uint32_t channelId = 0;
  std::uint32_t tokenId = 0;
  tcp::SequenceHeader sequence;
  std::vector<std::uint8_t> body;  // after the sequence header (OPN, MSG), or the ERR/ACK body
};
// Splits `bytes` (whole chunks) into chunks; consumes them.
std::vector<Received> SplitChunks(std::vector<std::uint8_t>& bytes);
// The status of an ERR body.
UaStatus ErrorOf(const Received& chunk);

// Decodes a response body: its type id must be `encodingId`.
template <typename T>
bool ResponseOf(const std::vector<std::uint8_t>& body, std::uint32_t encodingId, T& response) {
  // The test is the client: it takes whatever the server answers, as large as it is.
  Decoder d(body, DecodeLimits{0, 0, 0, 0, 32});
  NodeId type;
  return Read(d, type) && type == NodeId::Numeric(0, encodingId) && Read(d, response);
}
UaStatus FaultOf(const std::vector<std::uint8_t>& body);

}  // namespace nx::ua::test
