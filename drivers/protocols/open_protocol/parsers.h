// What the driver makes of a message from the controller: the reply to its request in progress
// (ParseReply) or a push message of a subscription (ParsePush), and which data lengths it keeps
// of each MID (the lengths tell the message's revision).
//
// Every field is read only after the message is known to hold it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace nx::open_protocol {

// Whether a message with `mid` and `dataLength` bytes of data is one the driver stores.
bool IsStoredLength(std::uint32_t mid, std::size_t dataLength);

// The request's error code for a reply that cannot be one (bad length, MID or frame).
inline constexpr std::uint16_t kBadReplyCode = 100;

enum class ReplyStatus : std::uint8_t {
  Accepted,  // an acknowledgement (MID 0002, 0005) or a refusal that counts as acceptance
  Data,      // the expected MID with a length the driver stores: `data` is to be stored
  Refused,   // MID 0004: `errorCode` is the controller's
  Bad,       // not the answer expected: `errorCode` is kBadReplyCode
};

struct Reply {
  ReplyStatus status = ReplyStatus::Bad;
  std::uint16_t errorCode = kBadReplyCode;
  std::uint32_t mid = 0;
  std::span<const std::uint8_t> data;  // within the message
};

// Judges a whole message (its NUL included) as the answer to a request that expects
// `expectedMid`. A refusal (MID 0004) of a subscription whose code says the subscription
// exists already or cannot be refused counts as acceptance when `subscribe` is set.
Reply ParseReply(std::span<const std::uint8_t> message, std::uint32_t expectedMid, bool subscribe);

struct Push {
  std::uint32_t mid = 0;
  std::uint32_t acknowledgement = 0;  // the MID to answer with; 0: none
  bool store = false;                 // the data has a length the driver stores
  std::span<const std::uint8_t> data;
};

// A push message of a subscription; none for every other message (a reply).
std::optional<Push> ParsePush(std::span<const std::uint8_t> message);

}  // namespace nx::open_protocol
