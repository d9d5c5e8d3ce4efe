// An Idec controller on its computer link, on tests/sim.
//
// On the ENQ link (Micro3, MicroSmart, OpenNet) a request is ENQ ... CR: reads and writes of
// the operands by their characters (words kept by operand character and element address; the
// bit operands' words at the element of their first bit, X, Y and M 20 apart, R 16 apart), each
// answered with ACK and the data, or NAK with an error code; a request with a bad BCC or for
// another ID gets no answer.
//
// On the character-echo links (Micro1, Fa2, Fa2j, Fa3s) every character is echoed as it comes;
// the frame ending in CR is then served: bytes of bits by area character and address, words of
// counters, timers and data registers, presets, bit and word writes. A controller with a
// station number other than 0 answers only once selected ("`", its number, "c00").
//
// Its own faults (FaultKind::OwnFault's `custom`): kNakFault answers NAK with error code
// `value`; kBadAddressFault answers a read with the bad-address mark.
//
//   sim::IdecController plc(sim::IdecController::Link::Enq, 1);
//   plc.SetWord('D', 100, 1234);
//   sim::Simulator simulator(plc);
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class IdecController final : public Codec {
 public:
  enum class Link : std::uint8_t { Enq, Echo };
  static constexpr int kNakFault = 91;
  static constexpr int kBadAddressFault = 92;

  IdecController(Link link, int station);

  // A 16-bit word of an operand (ENQ) or of a word area (echo: '4', '5', 'J', 'I', ':', the
  // data registers as 'D', the long form's codes by their first character and element).
  void SetWord(char area, int element, std::uint16_t value);
  std::uint16_t Word(char area, int element) const;
  // A byte of an echo link's bit or status area.
  void SetByte(char area, int element, std::uint8_t value);
  std::uint8_t Byte(char area, int element) const;
  // The word that holds the count of requests served (read as the count so far).
  void CountRequestsAt(char area, int element);
  // Every frame the controller served, whole (an echo link's frames without their echo).
  std::vector<std::string> Frames() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  bool Addressed(std::span<const std::uint8_t> request) const override;
  sim::Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  bool BreakCheck(Bytes& frame) const override;
  bool ToOtherStation(Bytes& frame) const override;
  std::optional<sim::Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  std::optional<std::string> ServeEnq(const std::string& request);
  std::optional<std::string> ServeEcho(const std::string& frame);
  std::optional<std::string> ServeEchoRead(char command, const std::string& body);
  std::optional<std::string> ServeEchoWrite(char command, const std::string& body);
  std::string EchoReply(const std::string& data) const;

  const Link m_link;
  const int m_station;
  mutable std::mutex m_mutex;
  std::map<std::pair<char, int>, std::uint16_t> m_words;
  std::map<std::pair<char, int>, std::uint8_t> m_bytes;
  std::string m_line;  // an echo link's frame so far
  bool m_selected = false;
  std::vector<std::string> m_frames;
  std::optional<std::pair<char, int>> m_counter;
  std::uint16_t m_served = 0;
};

}  // namespace nx::sim
