// UA TCP: the message header, the Hello, Acknowledge and Error messages, and the parts of a
// secure conversation chunk (security headers, sequence header) that every chunk carries.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "plugins/uabridge/encoding/ua_codec.h"

namespace nx::ua::tcp {

inline constexpr std::size_t kHeaderSize = 8;
// The smallest buffer either side may offer, and the longest endpoint URL of a Hello.
inline constexpr std::uint32_t kMinBufferSize = 8192;
inline constexpr std::uint32_t kMaxEndpointUrlLength = 4096;
inline constexpr std::uint32_t kProtocolVersion = 0;
inline constexpr std::size_t kSequenceHeaderSize = 8;
// Header, secure channel id, token id and sequence header of a symmetric chunk.
inline constexpr std::size_t kSymmetricOverhead = kHeaderSize + 4 + 4 + kSequenceHeaderSize;

enum class MessageType : std::uint8_t { Hello, Acknowledge, Error, ReverseHello, Open, Message, Close };
enum class ChunkType : std::uint8_t { Final = 'F', Intermediate = 'C', Abort = 'A' };

struct Header {
  MessageType type = MessageType::Hello;
  ChunkType chunk = ChunkType::Final;
  std::uint32_t size = 0;  // the whole chunk, header included
};

enum class HeaderResult { Ok, UnknownType, BadChunkType, TooShort };
// Reads the 8 bytes of a message header.
HeaderResult ParseHeader(std::span<const std::uint8_t> bytes, Header& header);
// Appends a header whose size field is filled in by FinishChunk.
void BeginChunk(std::vector<std::uint8_t>& out, MessageType type, ChunkType chunk);
// Writes the size of the chunk that begins at `start` into its header.
void FinishChunk(std::vector<std::uint8_t>& out, std::size_t start);

struct Hello {
  std::uint32_t protocolVersion = 0;
  std::uint32_t receiveBufferSize = 0;
  std::uint32_t sendBufferSize = 0;
  std::uint32_t maxMessageSize = 0;
  std::uint32_t maxChunkCount = 0;
  UaString endpointUrl;
  UA_FIELDS(protocolVersion, receiveBufferSize, sendBufferSize, maxMessageSize, maxChunkCount, endpointUrl)
};

struct Acknowledge {
  std::uint32_t protocolVersion = 0;
  std::uint32_t receiveBufferSize = 0;
  std::uint32_t sendBufferSize = 0;
  std::uint32_t maxMessageSize = 0;
  std::uint32_t maxChunkCount = 0;
  UA_FIELDS(protocolVersion, receiveBufferSize, sendBufferSize, maxMessageSize, maxChunkCount)
};

struct ErrorMessage {
  UaStatus error = status::kGood;
  UaString reason;
  UA_FIELDS(error, reason)
};

struct AsymmetricSecurityHeader {
  UaString securityPolicyUri;
  UaByteString senderCertificate;
  UaByteString receiverCertificateThumbprint;
  UA_FIELDS(securityPolicyUri, senderCertificate, receiverCertificateThumbprint)
};

struct SequenceHeader {
  std::uint32_t sequenceNumber = 0;
  std::uint32_t requestId = 0;
  UA_FIELDS(sequenceNumber, requestId)
};

// Whether `next` may follow `last`: one more, or a wrap to a small number once `last` has
// passed the point where senders wrap.
bool IsNextSequenceNumber(std::uint32_t last, std::uint32_t next);

}  // namespace nx::ua::tcp
