/*
 * Settles a reply's length from the request, a callback or a framer picked by the first byte, and
 * asks for more until the whole frame is there. BerFrameLength may report more bytes than it was
 * given; LengthCallbackFramer does the waiting.
 */
#include "drivers/kit/transport/length_framers.h"

#include <algorithm>
#include <utility>

namespace nx::kit {

Framer::Result RequestLengthFramer::Scan(std::span<const std::uint8_t> bytes) const {
  std::size_t length = m_expected.load(std::memory_order_relaxed);
  for (const ErrorReply& error : m_errors) {
    if (error.length == 0) continue;
    // The missing byte may yet tell an error, so neither a later entry nor the expected length is
    // used before it arrives.
    if (bytes.size() <= error.offset) return {};
    // With value 0 and unlike set, a byte of 5 is an error and a byte of 0 is not.
    if (((bytes[error.offset] & error.mask) == error.value) != error.unlike) {
      length = error.length;
      break;
    }
  }
  if (length == 0) return {.status = Status::Bad};
  if (bytes.size() < length) return {};
  return {.status = Status::Frame, .length = length};
}

Framer::Result LengthCallbackFramer::Scan(std::span<const std::uint8_t> bytes) const {
  const Result head = m_length(bytes);
  if (head.status != Status::Frame) return head;
  // A frame of no bytes would never move the reader on.
  if (head.length == 0) return {.status = Status::Bad};
  if (m_max != 0 && head.length > m_max) return {.status = Status::Bad, .length = head.length};
  if (bytes.size() < head.length) return {};
  return head;
}

Framer::Result BerFrameLength(std::span<const std::uint8_t> bytes) {
  constexpr std::uint8_t kHighTagNumber = 0x1F;
  constexpr std::uint8_t kLongForm = 0x80;
  constexpr std::size_t kMostLengthOctets = 4;
  if (bytes.empty()) return {};
  if ((bytes[0] & kHighTagNumber) == kHighTagNumber) return {.status = Framer::Status::Bad};
  if (bytes.size() < 2) return {};
  const std::uint8_t form = bytes[1];
  if (form < kLongForm) return {.status = Framer::Status::Frame, .length = 2u + form};
  const std::size_t octets = form & ~kLongForm;
  if (octets == 0 || octets > kMostLengthOctets) return {.status = Framer::Status::Bad};
  if (bytes.size() < 2 + octets) return {};
  std::uint64_t length = 0;
  for (std::size_t i = 0; i < octets; ++i) length = length << 8 | bytes[2 + i];
  // The bytes 30 82 01 00 have two length octets holding 256, so the element takes 2 + 2 + 256 =
  // 260 bytes.
  return {.status = Framer::Status::Frame, .length = static_cast<std::size_t>(2 + octets + length)};
}

FramerByFirstByte::FramerByFirstByte(std::vector<Choice> choices) : m_choices(std::move(choices)) {
  for (const Choice& choice : m_choices) {
    if (choice.framer != nullptr) m_quietGapMs = std::max(m_quietGapMs, choice.framer->QuietGapMs());
  }
}

const Framer* FramerByFirstByte::Chosen(std::span<const std::uint8_t> bytes) const {
  const auto chosen = std::find_if(m_choices.begin(), m_choices.end(), [&](const Choice& choice) {
    // Reads bytes[0], so callers must rule out empty input first. A matching choice without a
    // framer is passed over and the search goes on.
    return (bytes[0] & choice.mask) == choice.value && choice.framer != nullptr;
  });
  return chosen == m_choices.end() ? nullptr : chosen->framer;
}

Framer::Result FramerByFirstByte::Scan(std::span<const std::uint8_t> bytes) const {
  if (bytes.empty()) return {};
  const Framer* framer = Chosen(bytes);
  return framer == nullptr ? Result{.status = Status::Bad} : framer->Scan(bytes);
}

Framer::Result FramerByFirstByte::AtEnd(std::span<const std::uint8_t> bytes, End why) const {
  if (bytes.empty()) return {};
  const Framer* framer = Chosen(bytes);
  return framer == nullptr ? Result{.status = Status::Bad} : framer->AtEnd(bytes, why);
}

}  // namespace nx::kit
