#include "drivers/ab_pccc/cardnet/mailbox.h"

namespace nx::cardnet {
namespace {

constexpr std::size_t kRequestState = 128;
constexpr std::size_t kRequestLength = 130;
constexpr std::size_t kRequestDestination = 134;
constexpr std::size_t kRequestMessage = 138;
constexpr std::size_t kReplyState = 1152;
constexpr std::size_t kReplyLength = 1154;
constexpr std::size_t kReplySourceDhPlus = 1156;
constexpr std::size_t kReplyMessageDhPlus = 1158;
constexpr std::size_t kReplySourceDh485 = 1157;
constexpr std::size_t kReplyMessageDh485 = 1161;
constexpr std::size_t kReplyTnsRelease = 1160;
constexpr std::size_t kInterruptAck = 2056;
constexpr std::size_t kSharedBytes = 2048;
// CMD and STS come before the TNS in a message.
constexpr std::size_t kTnsInMessage = 2;

std::uint16_t ReadWord(const CardMemory& memory, std::size_t offset) {
  return static_cast<std::uint16_t>(memory.Read(offset) | (memory.Read(offset + 1) << 8));
}

void WriteWord(CardMemory& memory, std::size_t offset, std::uint16_t value) {
  memory.Write(offset, static_cast<std::uint8_t>(value & 0xFF));
  memory.Write(offset + 1, static_cast<std::uint8_t>(value >> 8));
}

void ReleaseReply(CardMemory& memory) {
  WriteWord(memory, kReplyTnsRelease, 0);
  memory.Write(kReplyState + 1, 0);
  memory.Write(kReplyState, 0);
}

}  // namespace

bool MailboxRequestFree(const CardMemory& memory) {
  return memory.Read(kRequestState) == 1 && memory.Read(kRequestState + 1) == 1;
}

std::optional<std::uint16_t> WriteMailboxRequest(CardMemory& memory, CardNetwork network,
                                                 std::span<const std::uint8_t> request, std::size_t socket) {
  const std::size_t message = request.size() - std::min(request.size(), kLinkHeaderBytes);
  if (request.size() < kShortestReply || kRequestMessage + message > kReplyState || socket >= kCardSockets) {
    return std::nullopt;
  }
  // The length counts from offset 132: two zero bytes and the destination with its three link
  // bytes ahead of the message.
  WriteWord(memory, kRequestLength, static_cast<std::uint16_t>(request.size() + 2));
  WriteWord(memory, kRequestLength + 2, 0);
  memory.Write(kRequestDestination, request[0]);
  const bool dhPlus = network == CardNetwork::DhPlus;
  memory.Write(kRequestDestination + 1, dhPlus ? request[1] : std::uint8_t{0});
  memory.Write(kRequestDestination + 2, dhPlus ? std::uint8_t{0} : std::uint8_t{1});
  memory.Write(kRequestDestination + 3, dhPlus ? request[3] : std::uint8_t{1});
  for (std::size_t i = 0; i < message; ++i) memory.Write(kRequestMessage + i, request[kLinkHeaderBytes + i]);
  const auto cardTns = static_cast<std::uint16_t>(request[kLinkHeaderBytes + kTnsInMessage] * 256u + socket);
  WriteWord(memory, kRequestMessage + kTnsInMessage, cardTns);
  return cardTns;
}

void ReleaseRequestSecondByte(CardMemory& memory) { memory.Write(kRequestState + 1, 0); }

void ReleaseRequestFirstByte(CardMemory& memory) { memory.Write(kRequestState, 0); }

bool MailboxReplyWaiting(const CardMemory& memory) {
  return memory.Read(kReplyState) == 1 && memory.Read(kReplyState + 1) == 1;
}

TakenReply TakeMailboxReply(CardMemory& memory, CardNetwork network, const LinkHeader& lastRequest,
                            const ReceiveBufferOf& bufferOf) {
  memory.Write(kInterruptAck, 1);
  const bool dhPlus = network == CardNetwork::DhPlus;
  const std::size_t mailboxLength = ReadWord(memory, kReplyLength);
  TakenReply taken;
  // DH+ counts two bytes fewer than the reply with its header, DH-485 one more.
  if (!dhPlus && mailboxLength < 1) {
    ReleaseReply(memory);
    return taken;
  }
  taken.length = dhPlus ? mailboxLength + 2 : mailboxLength - 1;
  const std::size_t start = dhPlus ? kReplyMessageDhPlus : kReplyMessageDh485;
  const std::size_t cardTns = ReadWord(memory, start + kTnsInMessage);
  taken.socket = cardTns & 0xFF;
  // A reply longer than the receive buffer, or reaching past the mailbox into the card's
  // registers, is dropped rather than copied.
  if (taken.length < kShortestReply || taken.length > kReceiveBytes ||
      start + taken.length - kLinkHeaderBytes > kSharedBytes) {
    ReleaseReply(memory);
    return taken;
  }
  const std::span<std::uint8_t> buffer =
      taken.socket < kCardSockets ? bufferOf(taken.socket) : std::span<std::uint8_t>{};
  if (buffer.size() < taken.length) {
    taken.outcome = ReplyOutcome::NoSocket;
    ReleaseReply(memory);
    return taken;
  }
  buffer[0] = lastRequest[2];
  buffer[1] = dhPlus ? lastRequest[1] : std::uint8_t{0};
  buffer[2] = memory.Read(dhPlus ? kReplySourceDhPlus : kReplySourceDh485);
  buffer[3] = lastRequest[3];
  for (std::size_t i = 0; i < taken.length - kLinkHeaderBytes; ++i)
    buffer[kLinkHeaderBytes + i] = memory.Read(start + i);
  buffer[kLinkHeaderBytes + kTnsInMessage] = static_cast<std::uint8_t>(cardTns >> 8);
  buffer[kLinkHeaderBytes + kTnsInMessage + 1] = 0;
  taken.outcome = ReplyOutcome::Delivered;
  ReleaseReply(memory);
  return taken;
}

}  // namespace nx::cardnet
