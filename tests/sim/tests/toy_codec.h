// A small device for the simulator's own tests. A frame is its length (all of it), the
// station, a sequence number, the data and a sum of all bytes before it; the device is
// station 1 (unless told another) and answers with the same head and each data byte plus one.
#pragma once

#include <numeric>

#include "tests/sim/codec.h"

namespace nx::sim::test {

class ToyCodec final : public Codec {
 public:
  explicit ToyCodec(std::uint8_t station = 1) : m_station(station) {}
  std::size_t RequestLength(std::span<const std::uint8_t> input) const override {
    if (input.empty()) return 0;
    const std::size_t length = input[0] < 4 ? 1 : input[0];  // a byte that heads no frame goes alone
    return input.size() >= length ? length : 0;
  }
  bool Addressed(std::span<const std::uint8_t> request) const override {
    return request.size() < 2 || request[1] == m_station;
  }
  Frames Answer(std::span<const std::uint8_t> request) override {
    ++answered;
    if (request.size() < 4) return {};
    Bytes answer(request.begin(), request.end() - 1);
    for (std::size_t i = 3; i < answer.size(); ++i) ++answer[i];
    answer.push_back(0);
    FixCheck(answer);
    return {answer};
  }
  void FixCheck(Bytes& frame) const override {
    frame.back() = static_cast<std::uint8_t>(std::accumulate(frame.begin(), frame.end() - 1, 0u));
  }
  bool ShiftSequence(Bytes& frame, int delta) const override {
    frame[2] = static_cast<std::uint8_t>(frame[2] + delta);
    FixCheck(frame);
    return true;
  }
  bool ToOtherStation(Bytes& frame) const override {
    ++frame[1];
    FixCheck(frame);
    return true;
  }
  // Fault 2: a NAK in place of the answer.
  std::optional<Frames> AnswerInstead(int kind, int, std::span<const std::uint8_t>) override {
    return kind == 2 ? std::optional(Frames{{0x15}}) : std::nullopt;
  }
  // Fault 1: the answer's data byte is `argument` instead.
  bool ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t>, Bytes& frame) const override {
    if (kind != 1 || frame.size() < 5) return false;
    frame[3] = static_cast<std::uint8_t>(argument);
    FixCheck(frame);
    return true;
  }

  int answered = 0;  // requests carried out

 private:
  const std::uint8_t m_station;
};

// A request to the device and its answer.
inline const Bytes kRequest{0x05, 0x01, 0x07, 0x10, 0x1D};
inline const Bytes kAnswer{0x05, 0x01, 0x07, 0x11, 0x1E};

}  // namespace nx::sim::test
