#include "drivers/ab_pccc/cardnet/sst_records.h"

namespace nx::cardnet {
namespace {

constexpr std::size_t kReplyOffset = 0;
constexpr std::size_t kReplyState = 2;
constexpr std::size_t kRequestOffset = 4;
constexpr std::uint8_t kRelease = 0x10;
// From the record's start: the source station, the message, the message's TNS.
constexpr std::size_t kDestination = 3;
constexpr std::size_t kSource = 4;
constexpr std::size_t kMessage = 5;
constexpr std::size_t kTns = 7;
// CMD and STS come before the TNS in a message.
constexpr std::size_t kTnsInMessage = 2;

std::size_t OffsetAt(const CardMemory& memory, std::size_t at) { return memory.Read(at) | (memory.Read(at + 1) << 8); }

}  // namespace

std::optional<std::uint16_t> WriteSstRequest(CardMemory& memory, std::span<const std::uint8_t> request,
                                             std::size_t socket) {
  const std::size_t at = OffsetAt(memory, kRequestOffset);
  if (request.size() < kShortestReply || socket >= kCardSockets) return std::nullopt;
  const std::size_t message = request.size() - kLinkHeaderBytes;
  if (at + kMessage + message > kSstMemoryBytes) return std::nullopt;
  const std::size_t length = request.size() - 2;
  memory.Write(at, static_cast<std::uint8_t>(length >> 8));
  memory.Write(at + 2, static_cast<std::uint8_t>(length & 0xFF));
  memory.Write(at + kDestination, request[0]);
  memory.Write(at + kSource, request[2]);
  for (std::size_t i = 0; i < message; ++i) memory.Write(at + kMessage + i, request[kLinkHeaderBytes + i]);
  const auto cardTns = static_cast<std::uint16_t>(request[kLinkHeaderBytes + kTnsInMessage] * 256u + socket);
  memory.Write(at + kTns, static_cast<std::uint8_t>(cardTns & 0xFF));
  memory.Write(at + kTns + 1, static_cast<std::uint8_t>(cardTns >> 8));
  return cardTns;
}

TakenReply TakeSstReply(CardMemory& memory, const LinkHeader& lastRequest, const ReceiveBufferOf& bufferOf) {
  const std::size_t at = OffsetAt(memory, kReplyOffset);
  const bool inMemory = at + kTns + 1 < kSstMemoryBytes;
  const auto release = [&] {
    if (inMemory) {
      memory.Write(at + kTns, 0);
      memory.Write(at + kTns + 1, 0);
    }
    memory.Write(kReplyState, kRelease);
  };
  TakenReply taken;
  if (!inMemory) {
    release();
    return taken;
  }
  // The record's length counts from p + 3; the reply with its link header is two more.
  taken.length = ((memory.Read(at) << 8) | memory.Read(at + 2)) + 2;
  const std::size_t cardTns = memory.Read(at + kTns) | (memory.Read(at + kTns + 1) << 8);
  taken.socket = cardTns & 0xFF;
  // A reply too short, longer than the receive buffer or reaching past the memory is dropped.
  if (taken.length < kShortestReply || taken.length > kReceiveBytes ||
      at + kMessage + (taken.length - kLinkHeaderBytes) > kSstMemoryBytes) {
    release();
    return taken;
  }
  const std::span<std::uint8_t> buffer =
      taken.socket < kCardSockets ? bufferOf(taken.socket) : std::span<std::uint8_t>{};
  if (buffer.size() < taken.length) {
    taken.outcome = ReplyOutcome::NoSocket;
    release();
    return taken;
  }
  buffer[0] = lastRequest[2];
  buffer[1] = lastRequest[1];
  buffer[2] = memory.Read(at + kSource);
  buffer[3] = lastRequest[3];
  for (std::size_t i = 0; i < taken.length - kLinkHeaderBytes; ++i)
    buffer[kLinkHeaderBytes + i] = memory.Read(at + kMessage + i);
  buffer[kLinkHeaderBytes + kTnsInMessage] = static_cast<std::uint8_t>(cardTns >> 8);
  buffer[kLinkHeaderBytes + kTnsInMessage + 1] = 0;
  taken.outcome = ReplyOutcome::Delivered;
  release();
  return taken;
}

}  // namespace nx::cardnet
