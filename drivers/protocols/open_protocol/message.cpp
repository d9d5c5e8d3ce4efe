#include "drivers/protocols/open_protocol/message.h"

#include <limits>

#include "drivers/protocols/open_protocol/mids.h"

namespace nx::open_protocol {

std::string FormatDigits(std::uint64_t value, std::size_t digits) {
  std::string text(digits, '0');
  for (std::size_t at = digits; at > 0; --at) {
    text[at - 1] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return text;
}

std::optional<std::uint64_t> ParseDecimalField(std::span<const std::uint8_t> field) {
  std::uint64_t value = 0;
  for (const std::uint8_t c : field) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = c - '0';
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::optional<std::uint64_t> ParseDecimalField(std::string_view field) {
  return ParseDecimalField(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(field.data()), field.size()));
}

std::optional<Header> ReadHeader(std::span<const std::uint8_t> message) {
  if (message.size() < kMinMessage) return std::nullopt;
  const auto length = ParseDecimalField(message.subspan(kLengthOffset, kLengthDigits));
  const auto mid = ParseDecimalField(message.subspan(kMidOffset, kMidDigits));
  if (!length || !mid) return std::nullopt;
  return Header{.length = static_cast<std::uint32_t>(*length), .mid = static_cast<std::uint32_t>(*mid)};
}

std::span<const std::uint8_t> DataOf(std::span<const std::uint8_t> message) {
  if (message.size() < kMinMessage) return {};
  return message.subspan(kHeaderLength, message.size() - kMinMessage);
}

std::optional<std::vector<std::uint8_t>> BuildMessage(std::uint32_t mid, std::uint32_t revision,
                                                      std::span<const std::uint8_t> data) {
  if (kHeaderLength + data.size() + 1 > kMaxMessage) return std::nullopt;
  std::string header = FormatDigits(kHeaderLength + data.size(), kLengthDigits) + FormatDigits(mid, kMidDigits);
  header += revision != 0 ? FormatDigits(revision, kRevisionDigits) : std::string(kRevisionDigits, ' ');
  header.resize(kHeaderLength, ' ');
  std::vector<std::uint8_t> message(header.begin(), header.end());
  message.insert(message.end(), data.begin(), data.end());
  message.push_back(kTrailer);
  return message;
}

std::optional<std::vector<std::uint8_t>> BuildMessage(std::uint32_t mid, std::uint32_t revision,
                                                      std::string_view data) {
  return BuildMessage(mid, revision,
                      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

std::vector<std::uint8_t> BareMessage(std::uint32_t mid) { return *BuildMessage(mid); }
std::vector<std::uint8_t> KeepAliveMessage() { return BareMessage(mid::kKeepAlive); }
std::vector<std::uint8_t> CommunicationStartMessage() { return BareMessage(mid::kCommunicationStart); }
std::vector<std::uint8_t> CommunicationStopMessage() { return BareMessage(mid::kCommunicationStop); }
std::vector<std::uint8_t> DisableToolMessage() { return BareMessage(mid::kDisableTool); }
std::vector<std::uint8_t> AcknowledgementOf(std::uint32_t pushMid) { return BareMessage(pushMid + 1); }

}  // namespace nx::open_protocol
