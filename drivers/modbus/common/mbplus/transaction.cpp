#include "drivers/modbus/common/mbplus/transaction.h"

#include "drivers/kit/text/text_cursor.h"

namespace mbplus {

std::size_t ReplyLength(std::span<const std::uint8_t> reply, std::optional<std::size_t> reported) {
  if (reply.size() < 2) return 0;
  const std::size_t available = reply.size() - 1;
  if (reported) return std::min(*reported, available);
  const std::uint8_t function = reply[1];
  std::size_t length = reply.size() > 2 ? 2 + std::size_t{reply[2]} : 2;
  if ((function & 0x80) != 0) {
    length = 2;
  } else if (function == 5 || function == 6 || function == 15 || function == 16) {
    length = 5;
  } else if (function == 22) {
    length = 7;
  }
  return std::min(length, available);
}

ReadVerdict JudgeReadReply(std::span<const std::uint8_t> pdu, std::uint8_t function, std::size_t expected) {
  ReadVerdict verdict;
  if (pdu.size() < 2) return verdict;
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
  if (verdict.received != expected || pdu.size() < 2 + verdict.received) {
    verdict.kind = ReadVerdict::Kind::BadCount;
    return verdict;
  }
  verdict.kind = ReadVerdict::Kind::Ok;
  verdict.data = pdu.subspan(2, expected);
  return verdict;
}

std::optional<std::array<std::uint16_t, 5>> RoutingOf(std::u16string_view id) {
  nx::kit::TextCursor cursor(id);
  const bool prefixed =
      (cursor.TakeNoCase(u'D') && cursor.TakeNoCase(u'M')) || cursor.TakeNoCase(u'S') || cursor.TakeNoCase(u'U');
  if (!prefixed) return std::nullopt;
  std::array<std::uint16_t, 5> routing{};
  for (std::size_t i = 0; i < routing.size(); ++i) {
    if (!cursor.Take(u'.')) {
      if (i == 0) return std::nullopt;
      break;
    }
    const auto value = cursor.Number({.base = 10, .cap = 256});
    if (!value || *value > 255) return std::nullopt;
    routing[i] = static_cast<std::uint16_t>(*value);
  }
  if (!cursor.AtEnd()) return std::nullopt;
  return routing;
}

std::u16string MasterPathOf(std::u16string_view id) {
  if (!id.empty() && (id[0] == u'S' || id[0] == u's') && (id.size() < 2 || id[1] == u'.')) {
    return u"DM" + std::u16string(id.substr(1));
  }
  return std::u16string(id);
}

}  // namespace mbplus
