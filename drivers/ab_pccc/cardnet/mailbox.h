// The request and reply mailboxes of a mailbox-family card (KT, KTX(D), PKTX, PKTX-D, PCMK/B) in
// its dual-port memory: posting a request with the card TNS that names its socket, and taking a
// reply into the receive buffer of the socket it names. Pure code over a CardMemory, so that it
// runs over a mapped card window, a virtual card and a fuzz input alike.
//
// A request is the PCCC message with the 4-byte link header in front (destination, 0x05, the
// card station, 0); the reply comes back with its own 4-byte header (the card station, 0x05 on
// DH+ or 0 on DH-485, the replying station, 0) and the request's TNS low byte in its TNS field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace nx::cardnet {

// Byte access to a card's dual-port memory; each access is one whole byte, as the hardware
// gives it.
class CardMemory {
 public:
  virtual ~CardMemory() = default;
  virtual std::uint8_t Read(std::size_t offset) const = 0;
  virtual void Write(std::size_t offset, std::uint8_t value) = 0;
};

enum class CardNetwork { DhPlus = 0, Dh485 = 1 };

inline constexpr std::size_t kReceiveBytes = 2048;
inline constexpr std::size_t kCardSockets = 100;
inline constexpr std::size_t kLinkHeaderBytes = 4;
// A reply must hold its link header, CMD, STS and the TNS.
inline constexpr std::size_t kShortestReply = kLinkHeaderBytes + 4;

using LinkHeader = std::array<std::uint8_t, kLinkHeaderBytes>;

// Both request mailbox state bytes are 1: the card has taken the last request.
bool MailboxRequestFree(const CardMemory& memory);

// Writes `request` (link header, then the message from CMD on) into the request mailbox with
// the card TNS = (request TNS low byte) * 256 + socket, without handing it over. Nothing is
// written, and nothing returned, for a request too short to hold a TNS or too long for the
// mailbox, or a socket past the table.
std::optional<std::uint16_t> WriteMailboxRequest(CardMemory& memory, CardNetwork network,
                                                 std::span<const std::uint8_t> request, std::size_t socket);

// Hands the written request to the card: first the second state byte, then the first.
void ReleaseRequestSecondByte(CardMemory& memory);
void ReleaseRequestFirstByte(CardMemory& memory);

// Both reply mailbox state bytes are 1.
bool MailboxReplyWaiting(const CardMemory& memory);

enum class ReplyOutcome {
  Delivered,
  NoSocket,   // the card TNS names a socket past the table or one without a receive buffer
  BadLength,  // shorter than its header and TNS, or longer than the receive buffer or the mailbox
};

struct TakenReply {
  ReplyOutcome outcome = ReplyOutcome::BadLength;
  std::size_t socket = 0;
  std::size_t length = 0;  // Delivered: the bytes written to the receive buffer
};

// The receive buffer of a socket (kReceiveBytes long), or an empty span when the socket has none.
using ReceiveBufferOf = std::function<std::span<std::uint8_t>(std::size_t socket)>;

// Takes the waiting reply: builds its link header from `lastRequest` (the header of the last
// request posted on the card), copies the message, restores the request's TNS, and writes it to
// the buffer of the socket its card TNS names. The mailbox is released whatever the outcome.
TakenReply TakeMailboxReply(CardMemory& memory, CardNetwork network, const LinkHeader& lastRequest,
                            const ReceiveBufferOf& bufferOf);

}  // namespace nx::cardnet
