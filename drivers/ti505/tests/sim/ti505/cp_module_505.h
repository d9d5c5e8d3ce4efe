// A 505 Ethernet (CP) module on tests/sim answering CAMP in both forms: plain reads and writes
// of any protocol data-type code, packed frames of read, write and force-list sub-requests,
// and error replies. Memory is kept per data-type code in words; the element numbers requests
// carry are turned into words as the driver places them (32-bit rows two words an element,
// discretes sixteen points a word, drums sixteen steps). On a TI565 a read of X, Y or C
// answers one word per point. Packed sub-requests reach the first code of their segment.
// A frame whose checksum is wrong gets error 116; an element above the highest number error
// 131.
//
// Its own faults (FaultKind::OwnFault's `custom`): kErrorReplyFault answers with error code
// `value`; kTaskErrorFault answers each packed sub-request with task error `value`;
// kLongSubReplyFault gives a packed reply's first sub-reply a length beyond the reply.
//
//   sim::CpModule505 module;
//   module.SetWord(1, 100, 1234);  // V100
//   sim::Simulator simulator(module);
//   sim::UdpServer server(simulator);
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class CpModule505 final : public Codec {
 public:
  static constexpr int kErrorReplyFault = 60;
  static constexpr int kTaskErrorFault = 61;
  static constexpr int kLongSubReplyFault = 62;

  explicit CpModule505(bool ti565 = false) : m_ti565(ti565) {}

  // A word of a data-type code by 0-based word index (as the module keeps it).
  void SetWordAt(std::uint8_t code, std::uint32_t index, std::uint16_t value);
  std::uint16_t WordAt(std::uint8_t code, std::uint32_t index) const;
  // By the 1-based element number an address names: a 16-bit word, a 32-bit element, a point.
  void SetWord(std::uint8_t code, std::uint32_t number, std::uint16_t value);
  std::uint16_t Word(std::uint8_t code, std::uint32_t number) const;
  void SetLong(std::uint8_t code, std::uint32_t number, std::uint32_t value);
  std::uint32_t Long(std::uint8_t code, std::uint32_t number) const;
  void SetPoint(std::uint8_t code, std::uint32_t number, bool on);
  bool Point(std::uint8_t code, std::uint32_t number) const;
  // The point words a force list of `code` (192-196) reports; none: "no forced point".
  void SetForced(std::uint8_t code, std::vector<std::uint16_t> points);
  void SetHighestNumber(std::uint32_t highest);
  // Each request received adds one to the word of `code` at `number` (a fault case's counter).
  void CountRequestsIn(std::uint8_t code, std::uint32_t number);
  // The message types received, in order.
  std::vector<std::uint8_t> Messages() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  bool BreakCheck(Bytes& frame) const override;
  bool ShiftSequence(Bytes& frame, int delta) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  // The reply's body, or an error code.
  using Outcome = std::pair<std::string, std::uint16_t>;
  std::optional<std::uint32_t> IndexOf(std::uint8_t code, std::uint32_t number) const;
  bool OnePointAWord(std::uint8_t code) const;
  Outcome Read(std::uint8_t code, std::uint32_t number, std::uint16_t words);
  std::uint16_t Write(std::uint8_t code, std::uint32_t number, std::span<const std::uint16_t> words);
  Outcome Plain(std::uint8_t type, std::string_view body);
  Outcome Packed(std::string_view body);
  std::string SubReply(std::string_view sub);

  const bool m_ti565;
  mutable std::mutex m_mutex;
  std::map<std::pair<std::uint8_t, std::uint32_t>, std::uint16_t> m_words;
  std::map<std::uint8_t, std::vector<std::uint16_t>> m_forced;
  std::uint32_t m_highest = 65536;
  std::vector<std::uint8_t> m_messages;
  std::optional<std::pair<std::uint8_t, std::uint32_t>> m_counter;
};

}  // namespace nx::sim
