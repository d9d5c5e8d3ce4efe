/*
 * Builds the raw protocol chunks a client would send and takes the server's output apart again,
 * for tests that work on bytes. The builders share one pattern: begin a chunk in an empty buffer,
 * append the fields in wire order through an encoder on that buffer, then finish it. SplitChunks
 * goes the other way, and ErrorOf and FaultOf reduce a received chunk or body to one status.
 */
#include "plugins/uabridge/tests/ua_test_support.h"

#include <cctype>

namespace nx::ua::test {

// Characters that are not hex digits are skipped and the rest are paired, so "0A 1b" gives two
// bytes. A digit left without a partner is dropped.
std::vector<std::uint8_t> Hex(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  std::string digits;
  for (char c : text) {
    if (std::isxdigit(static_cast<unsigned char>(c))) digits.push_back(c);
  }
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  return bytes;
}

tcp::Hello DefaultHello() { return tcp::Hello{0, 65536, 65536, 0, 0, Str("opc.tcp://127.0.0.1:4840")}; }

std::vector<std::uint8_t> HelloChunk(const tcp::Hello& hello) {
  std::vector<std::uint8_t> out;
  tcp::BeginChunk(out, tcp::MessageType::Hello, tcp::ChunkType::Final);
  Encoder e(out);
  Write(e, hello);
  // Finishing comes last because the header holds the chunk's size, known once the content is
  // written; 0 is where the chunk starts in the buffer.
  tcp::FinishChunk(out, 0);
  return out;
}

std::vector<std::uint8_t> OpenChunk(std::uint32_t channelId, std::uint32_t sequence, std::uint32_t requestId,
                                    SecurityTokenRequestType type, std::uint32_t lifetimeMs, const char* policy) {
  std::vector<std::uint8_t> out;
  tcp::BeginChunk(out, tcp::MessageType::Open, tcp::ChunkType::Final);
  Encoder e(out);
  e.UInt32(channelId);
  Write(e, tcp::AsymmetricSecurityHeader{Str(policy), {}, {}});
  Write(e, tcp::SequenceHeader{sequence, requestId});
  OpenSecureChannelRequest request;
  request.requestType = type;
  request.securityMode = MessageSecurityMode::None;
  request.requestedLifetime = lifetimeMs;
  // The type id precedes the request, as a receiver reads it first to know what to decode.
  Write(e, NodeId::Numeric(0, ids::kOpenSecureChannelRequest));
  Write(e, request);
  tcp::FinishChunk(out, 0);
  return out;
}

std::vector<std::uint8_t> SymmetricChunk(tcp::MessageType type, tcp::ChunkType chunk, std::uint32_t channelId,
                                         std::uint32_t tokenId, std::uint32_t sequence, std::uint32_t requestId,
                                         const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> out;
  tcp::BeginChunk(out, type, chunk);
  Encoder e(out);
  e.UInt32(channelId);
  e.UInt32(tokenId);
  Write(e, tcp::SequenceHeader{sequence, requestId});
  out.insert(out.end(), body.begin(), body.end());
  tcp::FinishChunk(out, 0);
  return out;
}

// Removes the complete chunks from the buffer and leaves a partial one at the end, so a caller can
// append more bytes and call again.
std::vector<Received> SplitChunks(std::vector<std::uint8_t>& bytes) {
  std::vector<Received> chunks;
  std::size_t at = 0;
  for (;;) {
    Received r;
    const std::span<const std::uint8_t> rest(bytes.data() + at, bytes.size() - at);
    if (tcp::ParseHeader(rest, r.header) != tcp::HeaderResult::Ok || r.header.size > rest.size()) break;
    Decoder d(rest.subspan(tcp::kHeaderSize, r.header.size - tcp::kHeaderSize), DecodeLimits{});
    if (r.header.type == tcp::MessageType::Open) {
      tcp::AsymmetricSecurityHeader security;
      d.UInt32(r.channelId);
      Read(d, security);
      Read(d, r.sequence);
    } else if (r.header.type == tcp::MessageType::Message) {
      d.UInt32(r.channelId);
      d.UInt32(r.tokenId);
      Read(d, r.sequence);
    }
    // What the decoder has not read is the body. A chunk of 100 bytes with 76 remaining has its
    // body at 24; for types without these headers it starts right after the message header.
    const std::size_t bodyAt = r.header.size - d.Remaining();
    r.body.assign(rest.begin() + static_cast<std::ptrdiff_t>(bodyAt),
                  rest.begin() + static_cast<std::ptrdiff_t>(r.header.size));
    at += r.header.size;
    chunks.push_back(std::move(r));
  }
  bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return chunks;
}

UaStatus ErrorOf(const Received& chunk) {
  Decoder d(chunk.body, DecodeLimits{});
  tcp::ErrorMessage error;
  if (chunk.header.type != tcp::MessageType::Error || !Read(d, error)) return status::kGood;
  return error.error;
}

// Good means that the body is no ServiceFault, not that the service succeeded: a normal response
// with a bad status in its header also gives Good.
UaStatus FaultOf(const std::vector<std::uint8_t>& body) {
  ServiceFault fault;
  if (!ResponseOf(body, ids::kServiceFault, fault)) return status::kGood;
  return fault.responseHeader.serviceResult;
}

}  // namespace nx::ua::test
