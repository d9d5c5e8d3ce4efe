/*
 * Translates between Modbus frames and what the adapter kinds carry, and reads the routing out of
 * device IDs. BuildHilRequest turns a transaction's request into a card message, and TakeHilReply
 * needs that same message again to recognise the reply and turn it back into a Modbus frame.
 * ReplyLength settles how much of a reply buffer counts, so that JudgeReadReply can check a read's
 * reply before its data is used. The functions keep no state of their own; results go into the
 * transaction or the return value.
 */
#include "drivers/modbus/common/mbplus/transaction.h"

#include <algorithm>

#include "drivers/kit/text/text_cursor.h"

namespace nx::mbplus {

std::size_t ReplyLength(std::span<const std::uint8_t> reply, std::optional<std::size_t> reported,
                        std::span<const nx::modbus::FunctionLayout> layouts) {
  // Without a function code past byte 0 there is nothing to measure.
  if (reply.size() < 2) return 0;
  const std::size_t available = reply.size() - 1;
  if (reported) return std::min(*reported, available);
  const std::uint8_t function = reply[1];
  // The exception bit is masked off, so an exception reply 0x83 is also measured by the layout of
  // function 3.
  const bool laidOut = std::ranges::any_of(
      layouts, [&](const nx::modbus::FunctionLayout& layout) { return layout.function == (function & 0x7F); });
  if (laidOut) {
    const nx::modbus::PduLength measured = nx::modbus::PduSizer::ForFunctions(layouts).Measure(reply.subspan(1));
    // A reply the layout cannot measure counts as the whole buffer past byte 0.
    return std::min(measured.known ? measured.bytes : available, available);
  }
  // By default the reply is a function code, a byte count and that many data bytes: a count of 4
  // gives 6. The cases below have no byte count, so their third byte must not be read as one.
  std::size_t length = reply.size() > 2 ? 2 + std::size_t{reply[2]} : 2;
  if ((function & 0x80) != 0) {
    length = 2;
  } else if (function == 5 || function == 6 || function == 15 || function == 16) {
    // The function code, a two-byte address and a two-byte value or count.
    length = 5;
  } else if (function == 22) {
    // The function code, then the address, the AND mask and the OR mask of two bytes each.
    length = 7;
  }
  return std::min(length, available);
}

ReadVerdict JudgeReadReply(std::span<const std::uint8_t> pdu, std::uint8_t function, std::size_t expected) {
  ReadVerdict verdict;
  // The verdict's default kind, Short, stands for a reply with no room for a second byte.
  if (pdu.size() < 2) return verdict;
  // Tested before the plain comparison, or an exception to function 3 (0x83) would be taken for a
  // wrong function.
  if (pdu[0] == (function | 0x80)) {
    verdict.kind = ReadVerdict::Kind::Exception;
    verdict.code = pdu[1];
    return verdict;
  }
  if (pdu[0] != function) {
    verdict.kind = ReadVerdict::Kind::WrongFunction;
    return verdict;
  }
  verdict.received = pdu[1];
  // The count must be the expected one and its bytes must really be there: two registers expect 4,
  // so the PDU needs at least 6 bytes.
  if (verdict.received != expected || pdu.size() < 2 + verdict.received) {
    verdict.kind = ReadVerdict::Kind::BadCount;
    return verdict;
  }
  verdict.kind = ReadVerdict::Kind::Ok;
  // The data is a view into the caller's reply buffer and is good only as long as that buffer;
  // bytes after the expected ones are left out.
  verdict.data = pdu.subspan(2, expected);
  return verdict;
}

namespace {

// The card's reference of a Modbus start address: inputs from 10000, input registers from
// 30000, holding registers from 40000.
std::uint32_t ReferenceBase(std::uint8_t function) {
  switch (function) {
    case 2:
      return 10000;
    case 4:
      return 30000;
    case 3:
    case 6:
    case 16:
      return 40000;
    default:
      return 0;
  }
}

// Functions whose data are 16-bit values, which the card keeps low byte first.
bool WordData(std::uint8_t function) { return function != 1 && function != 2 && function != 5 && function != 15; }

}  // namespace

// `routing` must point to at least five values. The data goes in first, because its size decides
// the length and count bytes of the header.
MbpHilMessage BuildHilRequest(const MbpTransaction& tx, const std::uint16_t* routing, std::uint8_t number) {
  MbpHilMessage message{};
  const std::uint8_t function = tx.length > 1 ? tx.request[1] : 0;
  const std::uint32_t start = tx.length > 3 ? (tx.request[2] << 8 | tx.request[3]) : 0;
  std::size_t data = 0;
  auto put = [&](std::uint8_t byte) {
    // Data starts at byte 24 of the message, and bytes that would pass its end are dropped.
    if (24 + data < message.size()) message[24 + data++] = byte;
  };
  if (function == 5) {
    // A coil's value is sent as one byte, the high byte of the request's value, which Modbus sets
    // to 0xFF for on and 0 for off.
    put(tx.request[4]);
  } else if (function == 6) {
    put(tx.request[5]);
    put(tx.request[4]);
  } else if (function == 101) {
    // The own node's words follow the count, as the card keeps them.
    for (std::size_t i = 6; i < tx.length; ++i) put(tx.request[i]);
  } else if (function == 15 || function == 16) {
    const std::size_t bytes = tx.length > 6 ? tx.request[6] : 0;
    for (std::size_t i = 0; i < bytes && 7 + i < tx.length; ++i) {
      // Words go low byte first.
      const std::size_t from = function == 16 ? 7 + (i ^ 1) : 7 + i;
      put(from < tx.length ? tx.request[from] : 0);
    }
  }
  message[0] = 1;
  message[1] = 16;
  message[2] = static_cast<std::uint8_t>(16 + data);
  message[3] = number;
  message[6] = 18;
  // A holding register start of 100 gives 40100, or 0x9CA4, sent as 0xA4 and then 0x9C.
  const std::uint32_t reference = start + ReferenceBase(function);
  message[10] = static_cast<std::uint8_t>(reference);
  message[11] = static_cast<std::uint8_t>(reference >> 8);
  // Register writes count words, so 6 data bytes give 3, and a coil's single byte rounds up to 1.
  // Reads and function 15 take the low byte of the request's own quantity.
  message[13] = function == 5 || function == 6 || function == 16 || function == 101
                    ? static_cast<std::uint8_t>((data + 1) / 2)
                    : (tx.length > 5 ? tx.request[5] : 0);
  message[15] = function;
  for (std::size_t i = 0; i < 5; ++i) message[16 + i] = static_cast<std::uint8_t>(routing[i]);
  return message;
}

HilReply TakeHilReply(const MbpHilMessage& message, const MbpHilMessage& request, MbpTransaction& tx) {
  // The first two bytes are the request's 1 and 16 the other way round. The message number and the
  // five routing bytes must match too, so a late reply to an earlier request is not taken for this
  // one; `tx` is left alone in that case.
  if (message[0] != 16 || message[1] != 1 || message[3] != request[3] || message[4] != 18 ||
      !std::equal(message.begin() + 16, message.begin() + 21, request.begin() + 16)) {
    return HilReply::Other;
  }
  const std::uint8_t error = message[5];
  const std::uint8_t function = request[15];
  if (error >= 137 && error <= 141) return HilReply::NoAnswer;
  if (error != 0) {
    // Other card errors are passed on as a Modbus exception reply. These four become code 2,
    // illegal data address, and the rest keep their own number as the code.
    const bool address = error == 162 || error == 163 || error == 165 || error == 170;
    tx.reply[1] = static_cast<std::uint8_t>(function | 0x80);
    tx.reply[2] = address ? 2 : error;
    tx.replyLength = 2;
    return HilReply::Answer;
  }
  tx.reply[1] = function;
  if (function >= 1 && function <= 4) {
    // The data bytes from byte 24, no more than the message holds.
    const std::size_t bytes = std::min<std::size_t>(message[2] >= 16 ? message[2] - 16u : 0, message.size() - 24);
    tx.reply[2] = static_cast<std::uint8_t>(bytes);
    // Register bytes are swapped back to high byte first; coil and input bytes keep their order.
    for (std::size_t i = 0; i < bytes; ++i) tx.reply[3 + i] = message[24 + (WordData(function) ? (i ^ 1) : i)];
    tx.replyLength = 2 + bytes;
    return HilReply::Answer;
  }
  // A write's reply repeats the request's address and value or count.
  std::copy_n(tx.request.begin() + 2, 4, tx.reply.begin() + 2);
  tx.replyLength = 5;
  return HilReply::Answer;
}

std::optional<std::array<std::uint16_t, 5>> RoutingOf(std::u16string_view id) {
  nx::kit::TextCursor cursor(id);
  const bool prefixed =
      (cursor.TakeNoCase(u'D') && cursor.TakeNoCase(u'M')) || cursor.TakeNoCase(u'S') || cursor.TakeNoCase(u'U');
  if (!prefixed) return std::nullopt;
  std::array<std::uint16_t, 5> routing{};
  for (std::size_t i = 0; i < routing.size(); ++i) {
    if (!cursor.Take(u'.')) {
      // The first number is required, while a missing later one ends the list and leaves the rest
      // 0: S.7 gives 7, 0, 0, 0, 0.
      if (i == 0) return std::nullopt;
      break;
    }
    const auto value = cursor.Number({.base = 10, .cap = 256});
    if (!value || *value > 255) return std::nullopt;
    routing[i] = static_cast<std::uint16_t>(*value);
  }
  // Anything after the fifth number, or after a number with no period behind it, makes the whole
  // ID invalid.
  if (!cursor.AtEnd()) return std::nullopt;
  return routing;
}

std::u16string MasterPathOf(std::u16string_view id) {
  // Only a lone S or an S followed by a period is a path: S.1.2 becomes DM.1.2, while other texts
  // starting with S, and U paths, come back unchanged.
  if (!id.empty() && (id[0] == u'S' || id[0] == u's') && (id.size() < 2 || id[1] == u'.')) {
    return u"DM" + std::u16string(id.substr(1));
  }
  return std::u16string(id);
}

}  // namespace nx::mbplus
