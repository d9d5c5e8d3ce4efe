// The device protocol of the links' tests: a 4-byte header (a sequence number and the length
// of what follows, high bytes first) whose device answers each request with its body reversed
// under the same number, save frames numbered from kNoticeNumbers (notices: a release, a
// heartbeat, a send that awaits no reply), which it takes in silence; and an owner that records
// each outcome.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <variant>

#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/link.h"
#include "drivers/test_host/recorder.h"
#include "tests/sim/codec.h"

namespace nx::kit::test {

using sim::Bytes;

constexpr std::size_t kHeader = 4;
constexpr std::uint16_t kNoticeNumbers = 0xF000;

class SequenceCodec final : public sim::Codec {
 public:
  std::size_t RequestLength(std::span<const std::uint8_t> input) const override {
    if (input.size() < kHeader) return 0;
    const std::size_t length = kHeader + (std::size_t{input[2]} << 8 | input[3]);
    return input.size() >= length ? length : 0;
  }
  sim::Frames Answer(std::span<const std::uint8_t> request) override {
    if ((request[0] << 8 | request[1]) >= kNoticeNumbers) return {};
    Bytes answer(request.begin(), request.end());
    std::reverse(answer.begin() + kHeader, answer.end());
    return {answer};
  }
  bool ShiftSequence(Bytes& frame, int delta) const override {
    const auto number = static_cast<std::uint16_t>((frame[0] << 8 | frame[1]) + delta);
    frame[0] = static_cast<std::uint8_t>(number >> 8);
    frame[1] = static_cast<std::uint8_t>(number);
    return true;
  }
};

inline Bytes Frame(std::uint16_t number, Bytes body) {
  Bytes frame{static_cast<std::uint8_t>(number >> 8), static_cast<std::uint8_t>(number),
              static_cast<std::uint8_t>(body.size() >> 8), static_cast<std::uint8_t>(body.size())};
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

using Outcome = std::variant<Bytes, LinkFailure>;

class Owner : public LinkOwner {
 public:
  void OnReply(std::span<const std::uint8_t> frame) override { outcomes.Add(Bytes(frame.begin(), frame.end())); }
  void OnNoReply(LinkFailure why) override { outcomes.Add(why); }
  void OnBindError(int error) override { bindFailures.Add(error); }
  void OnSent() override { sent.Add(1); }
  Outcome Last() const { return outcomes.Events().back(); }
  driver_test::Recorder<Outcome> outcomes;
  driver_test::Recorder<int> bindFailures;
  driver_test::Recorder<int> sent;
};

// The protocol's framer and matcher: a frame of 5 to 64 bytes, its number in the first two.
struct SequenceFraming {
  LengthFieldFramer framer{{.headerLength = kHeader, .offset = 2, .width = 2, .minFrame = 5, .maxFrame = 64}};
  NumberMatcher matcher{{.offset = 0, .width = 2}};
};

}  // namespace nx::kit::test
