/*
 * Builds and checks the binary ASCII-mode ADU and converts it to and from line text. A sender
 * wraps the PDU and then calls ToAsciiText; a receiver calls FromAsciiText and then the check,
 * which needs the binary form. Wrap and Check are reached through kAsciiFraming, and both
 * conversions write into the caller's buffers.
 */
#include "drivers/protocols/modbus/ascii_framing.h"

#include <algorithm>

#include "drivers/protocols/common/checksums.h"

namespace nx::modbus {
namespace {

constexpr std::uint8_t kStart = ':';
constexpr std::uint8_t kCr = '\r';
constexpr std::uint8_t kLf = '\n';
constexpr std::size_t kUnitLength = 1;
constexpr std::size_t kLrcLength = 1;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Returns 0 for an empty or oversized PDU or too small a buffer. Unit 01h with PDU 03 00 00 00 01
// sums to 05h, so the LRC is FBh and the length 7.
std::size_t Wrap(const AduHeader& header, std::span<const std::uint8_t> pdu, std::span<std::uint8_t> adu) {
  const std::size_t length = kUnitLength + pdu.size() + kLrcLength;
  if (pdu.empty() || pdu.size() > kMaxPduLength || adu.size() < length) return 0;
  adu[0] = header.unit;
  std::copy(pdu.begin(), pdu.end(), adu.begin() + kUnitLength);
  adu[length - 1] = Lrc(adu.first(length - kLrcLength));
  return length;
}

Cause Check(std::span<const std::uint8_t> adu, AduHeader& header, std::span<const std::uint8_t>& pdu) {
  // Unit, function code and LRC: 3 bytes at least. This also keeps the subtractions below from
  // wrapping.
  if (adu.size() < kUnitLength + 1 + kLrcLength) return Cause::Short;
  if (adu.size() > kAsciiMaxBinaryLength) return Cause::TooLong;
  if (Lrc(adu.first(adu.size() - kLrcLength)) != adu.back()) return Cause::BadLrc;
  header = {.transaction = 0, .unit = adu[0]};
  // A view into `adu`, valid only as long as the caller's buffer.
  pdu = adu.subspan(kUnitLength, adu.size() - kUnitLength - kLrcLength);
  return Cause::Ok;
}

}  // namespace

int AsciiHexDigit(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::uint8_t Lrc(std::span<const std::uint8_t> bytes) { return protocols::Lrc(bytes); }

const Framing kAsciiFraming = {
    .headLength = kUnitLength,
    .tailLength = kLrcLength,
    .maxAduLength = kAsciiMaxBinaryLength,
    .hasTransaction = false,
    .wrap = Wrap,
    .check = Check,
};

std::size_t ToAsciiText(std::span<const std::uint8_t> binary, std::span<std::uint8_t> text) {
  // 7 binary bytes need 1 + 14 + 2 = 17 characters.
  const std::size_t length = 1 + 2 * binary.size() + 2;
  if (binary.size() > kAsciiMaxBinaryLength || text.size() < length) return 0;
  std::size_t at = 0;
  text[at++] = kStart;
  for (const std::uint8_t b : binary) {
    text[at++] = static_cast<std::uint8_t>(kHexDigits[b >> 4]);
    text[at++] = static_cast<std::uint8_t>(kHexDigits[b & 0x0F]);
  }
  text[at++] = kCr;
  text[at++] = kLf;
  return at;
}

Cause FromAsciiText(std::span<const std::uint8_t> text, std::span<std::uint8_t> binary, std::size_t& length) {
  length = 0;
  // The size test must come first, as the later ones index from the end. A bare ':' CR LF passes
  // with length 0, and Check then calls it Short.
  if (text.size() < 3 || text.front() != kStart || text[text.size() - 2] != kCr || text.back() != kLf) {
    return Cause::BadText;
  }
  const auto digits = text.subspan(1, text.size() - 3);
  if (digits.size() % 2 != 0) return Cause::BadText;
  const std::size_t bytes = digits.size() / 2;
  if (bytes > kAsciiMaxBinaryLength || bytes > binary.size()) return Cause::TooLong;
  for (std::size_t i = 0; i < bytes; ++i) {
    const int high = AsciiHexDigit(digits[2 * i]);
    const int low = AsciiHexDigit(digits[2 * i + 1]);
    // `binary` may be partly overwritten by now, but `length` is still 0.
    if (high < 0 || low < 0) return Cause::BadText;
    binary[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  length = bytes;
  return Cause::Ok;
}

}  // namespace nx::modbus
