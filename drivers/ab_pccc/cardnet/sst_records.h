// The request and reply records of an SST card (5136-SD-ISA, 5136-SD-PCI) in its dual-port
// memory: posting a request at the offset the card gives, with the card TNS that names its
// socket, and taking a reply from the record the card gives into the receive buffer of the
// socket it names. Pure code over a CardMemory, as the mailbox family's (mailbox.h).
//
// A record at offset p: p = length high byte, p + 2 = length low byte (p + 1 left alone),
// p + 3 the destination (requests), p + 4 the source station, p + 5 on the message from CMD on
// (its TNS at p + 7 and p + 8); the length counts the bytes from p + 3.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "drivers/ab_pccc/cardnet/mailbox.h"

namespace nx::cardnet {

inline constexpr std::size_t kSstMemoryBytes = 16384;

// Writes `request` (link header, then the message from CMD on) into the request record, with
// the card TNS = (request TNS low byte) * 256 + socket, without posting it. Nothing is written,
// and nothing returned, for a request too short to hold a TNS, a record past the memory or a
// socket past the table.
std::optional<std::uint16_t> WriteSstRequest(CardMemory& memory, std::span<const std::uint8_t> request,
                                             std::size_t socket);

// Takes the waiting reply: builds its link header from `lastRequest`, copies the message,
// restores the request's TNS, and writes it to the buffer of the socket its card TNS names.
// The record is released (its TNS cleared, the reply state given back) whatever the outcome.
TakenReply TakeSstReply(CardMemory& memory, const LinkHeader& lastRequest, const ReceiveBufferOf& bufferOf);

}  // namespace nx::cardnet
