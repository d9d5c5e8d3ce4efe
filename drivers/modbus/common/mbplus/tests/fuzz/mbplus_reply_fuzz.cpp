// Replies of any content to a read, as each library kind hands them over: the first byte
// chooses the mailbox kind (the next two bytes, low first, are the length the library
// reports, which may be anything), the netlib kind (no length: the reply's fields give it) or
// the Hilscher kind (a card message, taken into a reply frame for the request); then the
// read's function code and the data bytes it expects (two bytes, low first); the rest is the
// reply buffer from the netlib kind's leading byte, or the card's message. The reply's length
// never passes its buffer, and an accepted reply hands out exactly the expected data, inside
// the reply.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "drivers/modbus/common/mbplus/adapter_api.h"
#include "drivers/modbus/common/mbplus/transaction.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const bool mailbox = data[0] % 3 == 1;
  const bool card = data[0] % 3 == 2;
  std::size_t at = 1;
  std::optional<std::size_t> reported;
  if (mailbox) {
    if (size < at + 2) return 0;
    reported = data[at] | (std::size_t{data[at + 1]} << 8);
    at += 2;
  }
  if (size < at + 3) return 0;
  const std::uint8_t function = data[at];
  const std::size_t expected = data[at + 1] | (std::size_t{data[at + 2]} << 8);
  at += 3;
  if (card) {
    // A read request of the function for `expected` registers, and the card's message.
    nx::mbplus::MbpTransaction tx;
    tx.request = {0, function, 0, 1, static_cast<std::uint8_t>(expected >> 8), static_cast<std::uint8_t>(expected)};
    tx.length = 6;
    const std::uint16_t routing[5] = {1, 2, 3, 4, 5};
    const nx::mbplus::MbpHilMessage request = nx::mbplus::BuildHilRequest(tx, routing, 7);
    nx::mbplus::MbpHilMessage message{};
    std::memcpy(message.data(), data + at, std::min(message.size(), size - at));
    if (nx::mbplus::TakeHilReply(message, request, tx) != nx::mbplus::HilReply::Answer) return 0;
    if (tx.replyLength < 2 || tx.replyLength > tx.reply.size() - 1) __builtin_trap();
    const std::span<const std::uint8_t> pdu = std::span<const std::uint8_t>(tx.reply).subspan(1, tx.replyLength);
    const nx::mbplus::ReadVerdict verdict = nx::mbplus::JudgeReadReply(pdu, function, expected);
    if (verdict.kind == nx::mbplus::ReadVerdict::Kind::Ok && verdict.data.size() != expected) __builtin_trap();
    return 0;
  }
  std::array<std::uint8_t, 512> reply{};
  std::memcpy(reply.data(), data + at, std::min(reply.size(), size - at));
  // The mailbox library fills 511 bytes after byte 0; the netlib library's receive buffer.
  const std::span<const std::uint8_t> buffer =
      mailbox ? std::span<const std::uint8_t>(reply).first(1 + nx::mbplus::kMbxReplyBytes)
              : std::span<const std::uint8_t>(reply).first(256);
  const std::size_t length = nx::mbplus::ReplyLength(buffer, reported);
  if (length > buffer.size() - 1) __builtin_trap();
  const std::span<const std::uint8_t> pdu = buffer.subspan(1, length);
  const nx::mbplus::ReadVerdict verdict = nx::mbplus::JudgeReadReply(pdu, function, expected);
  if (verdict.kind == nx::mbplus::ReadVerdict::Kind::Ok) {
    if (verdict.data.size() != expected) __builtin_trap();
    if (verdict.data.data() < pdu.data() || verdict.data.data() + verdict.data.size() > pdu.data() + pdu.size()) {
      __builtin_trap();
    }
  } else if (!verdict.data.empty()) {
    __builtin_trap();
  }
  return 0;
}
