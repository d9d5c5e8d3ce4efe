// Framers that learn a reply's length from elsewhere than a fixed header: from the request
// (`RequestLengthFramer`), from the protocol's own reading of the frame's head
// (`LengthCallbackFramer`, with BER lengths as the stock reading), or from a framer chosen
// by the first byte (`FramerByFirstByte`).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "drivers/kit/transport/framing.h"

namespace nx::kit {

// A reply shorter than the one the request asks for, told by one byte of its head (an
// exception or error reply): the byte at `offset`, masked with `mask`, equals `value` (or,
// with `unlike`, differs from it: an error code that is not the one of success).
struct ErrorReply {
  std::size_t offset = 0;
  std::uint8_t mask = 0xFF;
  std::uint8_t value = 0;
  std::size_t length = 0;
  bool unlike = false;
};

// A reply whose length the request fixes (a read of N registers answers with 2N bytes and
// its envelope): the driver tells it with Expect before each Request. Bytes beyond it belong
// to whatever follows. Several error replies are judged in their order, the first whose byte
// tells an error giving the length (an error code of two bytes, either of them non-zero; a code
// whose error reply is longer than the others').
class RequestLengthFramer final : public Framer {
 public:
  explicit RequestLengthFramer(std::optional<ErrorReply> error = std::nullopt) {
    if (error) m_errors.push_back(*error);
  }
  explicit RequestLengthFramer(std::vector<ErrorReply> errors) : m_errors(std::move(errors)) {}
  // The length of the reply to the request about to go out; 0 until told: any reply is bad.
  // From the driver's thread before Request, read on the link's.
  void Expect(std::size_t length) { m_expected.store(length, std::memory_order_relaxed); }
  Result Scan(std::span<const std::uint8_t> bytes) const override;

 private:
  std::vector<ErrorReply> m_errors;
  std::atomic<std::size_t> m_expected{0};
};

// The protocol's reading of a frame's head: NeedMore while the head is not whole, Bad when
// it cannot start a frame, or Frame with the whole frame's length (which may be more than
// the bytes given).
using FrameLength = std::function<Framer::Result(std::span<const std::uint8_t> bytes)>;

// Frames by a length the protocol reads from their head; a frame longer than `maxFrame` is
// bad, with its length, so that its rest is drained.
class LengthCallbackFramer final : public Framer {
 public:
  LengthCallbackFramer(FrameLength length, std::size_t maxFrame) : m_length(std::move(length)), m_max(maxFrame) {}
  Result Scan(std::span<const std::uint8_t> bytes) const override;

 private:
  FrameLength m_length;
  std::size_t m_max;
};

// The length of a BER element: one identifier octet (tag numbers up to 30), then the length
// in the short form (under 128) or the long form of one to four octets. The indefinite form
// and high tag numbers are bad.
Framer::Result BerFrameLength(std::span<const std::uint8_t> bytes);

// Picks the framer by the frame's first byte: the first choice whose `value` it equals under
// `mask`; a byte no choice takes is bad.
class FramerByFirstByte final : public Framer {
 public:
  struct Choice {
    std::uint8_t value = 0;
    std::uint8_t mask = 0xFF;
    const Framer* framer = nullptr;
  };
  explicit FramerByFirstByte(std::vector<Choice> choices);
  Result Scan(std::span<const std::uint8_t> bytes) const override;
  Result AtEnd(std::span<const std::uint8_t> bytes, End why) const override;
  // The longest of the choices' gaps: the chosen framer's AtEnd tells whether its frame ends.
  std::uint32_t QuietGapMs() const override { return m_quietGapMs; }

 private:
  const Framer* Chosen(std::span<const std::uint8_t> bytes) const;

  std::vector<Choice> m_choices;
  std::uint32_t m_quietGapMs = 0;
};

}  // namespace nx::kit
