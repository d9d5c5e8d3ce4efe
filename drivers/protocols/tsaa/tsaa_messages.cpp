/*
 * Builds subscriptions, write requests and write responses, and decodes the responses. A builder
 * lays down the head with a zero length, appends its fields and hands the message to CloseMessage,
 * which must come last because the CRC covers the length and everything else before it. Decoding
 * goes the other way, judging the head fields, then the size, then the CRC, before the result
 * bytes are read. CloseMessage also serves the update frames, through message_bytes.h.
 */
#include "drivers/protocols/tsaa/tsaa_messages.h"

#include <algorithm>

#include "drivers/protocols/tsaa/message_bytes.h"
#include "platform/bytes/crc.h"

namespace nx::protocols::tsaa {

namespace {

// The common head with a zero length, filled in by Close.
Bytes Head(std::uint8_t type, std::uint8_t node, Family family, std::uint8_t sequence) {
  return Bytes{type, node, 0, static_cast<std::uint8_t>(family), 3, sequence, 0, 0};
}

}  // namespace

std::uint32_t MessageCrc(std::span<const std::uint8_t> bytes) { return bytes::kCrc32Table.Compute(bytes); }

// `message` must already hold its 8-byte head, since bytes 6 and 7 are overwritten in place. The
// length is taken before the CRC's room is added, so a 12-byte message stores 12 and ends up 16
// long.
void CloseMessage(Bytes& message) {
  const auto length = static_cast<std::uint16_t>(message.size());
  message[6] = static_cast<std::uint8_t>(length >> 8);
  message[7] = static_cast<std::uint8_t>(length);
  // ReplaceCrc cuts off the last four bytes, so four placeholders are added first; without them it
  // would cut into the message body.
  message.resize(message.size() + kCrcBytes);
  ReplaceCrc(message);
}

bool CrcHolds(std::span<const std::uint8_t> message) {
  if (message.size() < kCrcBytes) return false;
  const std::size_t body = message.size() - kCrcBytes;
  std::uint32_t stored = 0;
  for (std::size_t i = 0; i < kCrcBytes; ++i) stored |= static_cast<std::uint32_t>(message[body + i]) << (8 * i);
  return stored == MessageCrc(message.first(body));
}

void ReplaceCrc(Bytes& message) {
  if (message.size() < kCrcBytes) return;
  message.resize(message.size() - kCrcBytes);
  const std::uint32_t crc = MessageCrc(message);
  for (int shift = 0; shift < 32; shift += 8) message.push_back(static_cast<std::uint8_t>(crc >> shift));
}

Bytes Subscription(std::uint8_t node, Family family, std::uint16_t binMask, std::uint16_t periodMs) {
  Bytes message = Head(kTypeSubscribe, node, family, 0);
  AppendU16be(message, binMask);
  AppendU16be(message, periodMs);
  CloseMessage(message);
  return message;
}

void AppendWord(Bytes& out, std::uint32_t word, Family family) {
  for (int i = 0; i < 4; ++i) {
    // For 0x11223344 the shifts 24, 16, 8, 0 give 11 22 33 44 on Trident, and 0, 8, 16, 24 give 44
    // 33 22 11 on Tricon. WordAt uses the same shifts, so the two must change together.
    const int shift = family == Family::Trident ? 24 - 8 * i : 8 * i;
    out.push_back(static_cast<std::uint8_t>(word >> shift));
  }
}

// Reads four bytes without a size check; the caller must supply at least that many.
std::uint32_t WordAt(std::span<const std::uint8_t> four, Family family) {
  std::uint32_t word = 0;
  for (int i = 0; i < 4; ++i) {
    const int shift = family == Family::Trident ? 24 - 8 * i : 8 * i;
    word |= static_cast<std::uint32_t>(four[i]) << shift;
  }
  return word;
}

std::vector<Bytes> WriteMessages(std::uint8_t node, Family family, std::uint8_t sequence,
                                 std::span<const WriteItem> items) {
  std::vector<Bytes> messages;
  Bytes message;
  std::uint16_t itemCount = 0;
  const auto finish = [&] {
    // With no item pending there is nothing to send, so an empty `items` yields no message.
    if (itemCount == 0) return;
    message[8] = static_cast<std::uint8_t>(itemCount >> 8);
    message[9] = static_cast<std::uint8_t>(itemCount);
    CloseMessage(message);
    messages.push_back(std::move(message));
    // An empty `message` is the sign to start a new head, so the moved-from vector is cleared
    // explicitly.
    message.clear();
    itemCount = 0;
  };
  for (const WriteItem& item : items) {
    const std::size_t size = item.elementBytes;
    // One bad item discards the messages already built too, so a caller gets the whole write or
    // nothing. A count of zero is refused as well.
    if ((size != 1 && size != 4) || item.count == 0 || item.data.size() != size * item.count) return {};
    std::uint16_t done = 0;
    while (done < item.count) {
      if (message.empty()) {
        // The number of finished messages is the distance from the first sequence number; the cast
        // wraps 256 to 0.
        message = Head(kTypeWrite, node, family, static_cast<std::uint8_t>(sequence + messages.size()));
        message.insert(message.end(), {0, 0, 0, 0});
      }
      const std::size_t room = kLongestWrite - kCrcBytes - message.size();
      // The comparison keeps the unsigned subtraction from wrapping when not even an item head
      // fits.
      const std::size_t fits = room > kWriteItemHeadBytes ? (room - kWriteItemHeadBytes) / size : 0;
      // A new message has room for 250 words or 1000 single bytes, so this happens only with items
      // pending. finish() then empties the message and the loop moves on.
      if (fits == 0) {
        finish();
        continue;
      }
      const auto take = static_cast<std::uint16_t>(std::min<std::size_t>(fits, item.count - done));
      message.insert(message.end(), {item.bin, 0, 0, 0});
      AppendU16be(message, static_cast<std::uint16_t>(item.offset + done));
      AppendU16be(message, take);
      const auto from = item.data.begin() + static_cast<std::ptrdiff_t>(done * size);
      message.insert(message.end(), from, from + static_cast<std::ptrdiff_t>(take * size));
      ++itemCount;
      done = static_cast<std::uint16_t>(done + take);
    }
  }
  finish();
  return messages;
}

WriteResponse DecodeWriteResponse(std::span<const std::uint8_t> datagram, std::uint8_t node, Family family,
                                  std::uint8_t sequence) {
  if (datagram.size() < kHeadBytes) return {.fault = Fault::Format};
  if (datagram[0] != kTypeWriteResponse) return {.fault = Fault::MessageType};
  if (datagram[1] != node) return {.fault = Fault::NodeNumber};
  if (datagram[3] != static_cast<std::uint8_t>(family)) return {.fault = Fault::Model};
  // An answer to another request is reported as such before its length and CRC are looked at.
  if (datagram[5] != sequence) return {.fault = Fault::OldSequence};
  // The minimum of 16 bytes also guarantees that bytes 8 and 9 exist and lie before the CRC.
  if (U16beAt(datagram, 6) + kCrcBytes != datagram.size() || datagram.size() < kWriteResponseBytes) {
    return {.fault = Fault::Format};
  }
  if (!CrcHolds(datagram)) return {.fault = Fault::Crc};
  return {.fault = Fault::None, .code = datagram[8], .subReason = datagram[9]};
}

Bytes WriteResponseMessage(std::uint8_t node, Family family, std::uint8_t sequence, std::uint8_t code,
                           std::uint8_t subReason) {
  Bytes message{kTypeWriteResponse, node, 0, static_cast<std::uint8_t>(family), 0, sequence, 0, 0, code,
                subReason,          0,    0};
  CloseMessage(message);
  return message;
}

}  // namespace nx::protocols::tsaa
