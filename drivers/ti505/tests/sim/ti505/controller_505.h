// A TI/Simatic 505 controller on tests/sim answering the 505 serial protocol in one of its
// framings (NITP hex text ended by CR LF, or Transparent Byte): reads and writes of V, K, STW,
// WX and WY words (in page 0 and the extended pages), drum presets, steps, counts and time
// bases, timer presets and counts, and X, Y and C points. A request whose checksum is wrong
// gets no answer; an element beyond the memory the controller has gets error reply 2.
//
// Its own faults (FaultKind::OwnFault's `custom`): kErrorReplyFault answers with error code
// `value` in place of the data.
//
//   sim::Controller505 plc(ti505::Framing::Nitp);
//   plc.SetWord(ti505::Area::V, 100, 1234);  // V100
//   sim::Simulator simulator(plc);
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "drivers/protocols/ti505/placement.h"
#include "tests/sim/codec.h"

namespace nx::sim {

class Controller505 final : public Codec {
 public:
  static constexpr int kErrorReplyFault = 50;

  explicit Controller505(ti505::Framing framing);

  // A value by memory type and number (a drum preset's steps: `Step`); words of word pages,
  // drums, time bases and timers; 0 or 1 for points.
  void SetWord(ti505::Area area, std::uint32_t number, std::uint16_t value);
  std::uint16_t Word(ti505::Area area, std::uint32_t number) const;
  void SetStep(std::uint32_t drum, int step, std::uint16_t value);
  std::uint16_t Step(std::uint32_t drum, int step) const;
  // The word reads the number of requests the controller has answered.
  void CountRequestsAt(ti505::Area area, std::uint32_t number);
  // Numbers above `highest` of every type answer error 2.
  void SetHighestNumber(std::uint32_t highest);
  // The state bytes of point writes, in order.
  std::vector<std::uint8_t> PointStates() const;
  // The request codes received, in order.
  std::vector<std::uint8_t> Codes() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  bool BreakCheck(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  struct Request {
    std::uint8_t code = 0;
    Bytes body;
  };
  std::optional<Request> Parse(std::span<const std::uint8_t> frame) const;
  Bytes Frame(std::uint8_t code, std::span<const std::uint8_t> payload) const;
  // The reply's payload, or the error code.
  std::variant<Bytes, std::uint8_t> Carry(const Request& request);
  std::variant<Bytes, std::uint8_t> Read(const Request& request);
  std::variant<Bytes, std::uint8_t> Write(const Request& request);
  bool Known(std::uint32_t number) const { return number >= 1 && number <= m_highest; }

  const ti505::Framing m_framing;
  mutable std::mutex m_mutex;
  std::map<std::pair<ti505::Area, std::uint32_t>, std::uint16_t> m_words;
  std::map<std::pair<std::uint32_t, int>, std::uint16_t> m_steps;
  std::optional<std::pair<ti505::Area, std::uint32_t>> m_counter;
  std::uint16_t m_answered = 0;
  std::uint32_t m_highest = 65536;
  std::vector<std::uint8_t> m_states;
  std::vector<std::uint8_t> m_codes;
};

}  // namespace nx::sim
