/*
 * Works out from byte views where a frame ends and whether its number answers the current request.
 * The framers keep nothing between scans: each call starts again at the oldest byte, and an empty
 * Result means NeedMore. The matchers do keep state, so a number must come in through OnRequest or
 * Expect before Judge can accept a reply.
 */
#include "drivers/kit/transport/framing.h"

#include <algorithm>

namespace nx::kit {

bool ReadNumber(std::span<const std::uint8_t> frame, const NumberField& field, std::uint32_t& value) {
  // Testing the offset first keeps the subtraction from wrapping below zero. On failure value is
  // left untouched.
  if (field.width == 0 || field.width > 4 || frame.size() < field.offset || frame.size() - field.offset < field.width) {
    return false;
  }
  value = 0;
  for (std::size_t i = 0; i < field.width; ++i) {
    // Takes the most significant byte first in either order: the bytes 34 12 with bigEndian false
    // are read at index 1, then 0, giving 0x1234.
    const std::size_t at = field.bigEndian ? i : field.width - 1 - i;
    value = value << 8 | frame[field.offset + at];
  }
  return true;
}

namespace {

// A field of decimal digits, the high ones first; false when it holds anything else.
bool ReadDigits(std::span<const std::uint8_t> header, std::size_t offset, std::size_t digits, std::uint32_t& value) {
  // Nine digits give at most 999999999, which fits 32 bits; a tenth could overflow.
  if (digits == 0 || digits > 9 || header.size() < offset || header.size() - offset < digits) return false;
  value = 0;
  for (const std::uint8_t digit : header.subspan(offset, digits)) {
    if (digit < '0' || digit > '9') return false;
    value = value * 10 + (digit - '0');
  }
  return true;
}

}  // namespace

// For example, a 6-byte header declaring 10 with an adjust of -2 and a trailer makes a frame of 6
// + 10 - 2 + 1 = 15 bytes.
Framer::Result LengthFieldFramer::Scan(std::span<const std::uint8_t> bytes) const {
  if (bytes.size() < m_field.headerLength) return {};
  const auto header = bytes.first(m_field.headerLength);
  std::uint32_t declared = 0;
  const bool read = m_field.asciiDigits
                        ? ReadDigits(header, m_field.offset, m_field.width, declared)
                        : ReadNumber(header, {m_field.offset, m_field.width, m_field.bigEndian}, declared);
  if (!read) return {.status = Status::Bad};
  // Counted in a signed width that no field value and adjustment overflow.
  const long long total = static_cast<long long>(m_field.headerLength) + static_cast<long long>(declared) +
                          m_field.adjust + (m_field.trailer >= 0 ? 1 : 0);
  // A frame is never empty, so that a reader always moves on.
  if (total < static_cast<long long>(std::max({m_field.minFrame, m_field.headerLength, std::size_t{1}}))) {
    return {.status = Status::Bad};
  }
  const auto length = static_cast<std::size_t>(total);
  // Tested before the wait for the rest, so an oversized frame is refused from its header alone.
  if (m_field.maxFrame != 0 && length > m_field.maxFrame) return {.status = Status::Bad, .length = length};
  if (bytes.size() < length) return {};
  if (m_field.trailer >= 0 && bytes[length - 1] != m_field.trailer) return {.status = Status::Bad};
  return {.status = Status::Frame, .length = length};
}

TerminatorFramer::TerminatorFramer(std::span<const std::uint8_t> terminator, std::size_t maxFrame)
    : m_terminator(terminator.begin(), terminator.end()), m_maxFrame(maxFrame) {}

Framer::Result TerminatorFramer::Scan(std::span<const std::uint8_t> bytes) const {
  // An empty terminator would match at the first byte and give a frame of length 0.
  if (m_terminator.empty()) return {.status = Status::Bad};
  // The search stops at the limit even when more bytes came at once, so the verdict does not
  // depend on how the bytes were split up on arrival.
  const std::size_t limit = m_maxFrame != 0 ? std::min(bytes.size(), m_maxFrame) : bytes.size();
  const auto window = bytes.first(limit);
  const auto found = std::search(window.begin(), window.end(), m_terminator.begin(), m_terminator.end());
  if (found != window.end()) {
    return {.status = Status::Frame, .length = static_cast<std::size_t>(found - window.begin()) + m_terminator.size()};
  }
  if (m_maxFrame != 0 && bytes.size() >= m_maxFrame) return {.status = Status::Bad};
  return {};
}

// With a window of 2, the numbers 5, 6 and 7 leave 5 and 6 in the ring: a reply to either is
// dropped, and 7 is accepted.
void NumberMatcher::Expect(std::uint32_t number) {
  if (m_haveExpected) {
    m_stale[m_next] = m_expected;
    m_next = (m_next + 1) % m_stale.size();
  } else {
    // Nothing is stale before the first request: fill the ring with its own number, which
    // is accepted first.
    std::fill(m_stale.begin(), m_stale.end(), number);
  }
  m_expected = number;
  m_haveExpected = true;
}

void NumberMatcher::OnRequest(std::span<const std::uint8_t> request) {
  std::uint32_t number = 0;
  if (m_read(request, number)) Expect(number);
}

Matcher::Verdict NumberMatcher::Judge(std::span<const std::uint8_t> frame) {
  std::uint32_t number = 0;
  if (!m_haveExpected || !m_read(frame, number)) return Verdict::FailTry;
  if (number == m_expected) return Verdict::Accept;
  if (std::find(m_stale.begin(), m_stale.end(), number) != m_stale.end()) return Verdict::Drop;
  return Verdict::FailTry;
}

namespace {

// 32 bits have a case of their own because shifting a 32-bit value by 32 is undefined; 0 bits
// count as 1.
std::uint32_t SerialMask(unsigned bits) { return bits >= 32 ? 0xFFFFFFFFu : (1u << (bits == 0 ? 1 : bits)) - 1; }

}  // namespace

bool SerialBefore(std::uint32_t number, std::uint32_t reference, unsigned bits) {
  const std::uint32_t mask = SerialMask(bits);
  // Unsigned subtraction under the mask carries across a wrap: with 8 bits, 250 is (3 - 250) & 255
  // = 9 behind 3 and so comes before it. A distance of exactly half the range, 128, still counts
  // as before.
  const std::uint32_t behind = (reference - number) & mask;
  return behind != 0 && behind <= mask / 2 + 1;
}

SerialNumberMatcher::SerialNumberMatcher(NumberReader read, unsigned bits)
    : m_read(std::move(read)), m_bits(bits), m_mask(SerialMask(bits)) {}

void SerialNumberMatcher::Expect(std::uint32_t number) {
  m_expected = number & m_mask;
  m_haveExpected = true;
}

void SerialNumberMatcher::OnRequest(std::span<const std::uint8_t> request) {
  std::uint32_t number = 0;
  if (m_read(request, number)) Expect(number);
}

Matcher::Verdict SerialNumberMatcher::Judge(std::span<const std::uint8_t> frame) {
  std::uint32_t number = 0;
  if (!m_haveExpected || !m_read(frame, number)) return Verdict::FailTry;
  // Both sides are masked, so a reader may return more bits than the sequence number has.
  number &= m_mask;
  if (number == m_expected) return Verdict::Accept;
  return SerialBefore(number, m_expected, m_bits) ? Verdict::Drop : Verdict::FailTry;
}

}  // namespace nx::kit
