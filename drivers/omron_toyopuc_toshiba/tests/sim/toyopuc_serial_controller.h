// A Toyopuc PC2-series controller (one station of a multi-drop line) on tests/sim answering the
// ASCII computer-link commands of the serial driver: block reads ("RDR"), bit, byte, word and
// double-word writes ("SRR", "SRB", "WDR"), the write enable ("EWR5"), and the multi-point reads
// ("RDA" registers the points, "RDM" reads them). Other stations' requests go unanswered.
//
// Memory is kept by area letter and word number. While write-protected the controller answers
// a write with error code 0x0E until it has taken "EWR5". A request for a word beyond the area
// (or for an area it does not know) is answered with error code 0x3F.
//
// Its own faults (FaultKind::OwnFault's `custom`): kErrorCodeFault answers with the error code
// `value` instead (the request is not carried out); kWrongEchoFault changes the first echoed
// command character to `value`; kShortFault leaves the last four data characters out (checksum
// fixed). A bad check is a wrong checksum.
//
//   sim::ToyopucSerialController controller(1);
//   controller.SetWord('D', 0x100, 1234);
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

class ToyopucSerialController final : public Codec {
 public:
  static constexpr int kErrorCodeFault = 90;
  static constexpr int kWrongEchoFault = 91;
  static constexpr int kShortFault = 92;

  explicit ToyopucSerialController(int station) : m_station(station) {}

  void SetWord(char area, std::uint16_t word, std::uint16_t value);
  std::uint16_t Word(char area, std::uint16_t word) const;
  void SetWriteProtected(bool on);
  // The word counts the requests answered, each before it is served.
  void CountRequestsAt(char area, std::uint16_t word);
  // The commands of the requests answered, in order ("RDR", "EWR", ...).
  std::vector<std::string> Commands() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  bool Addressed(std::span<const std::uint8_t> request) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  bool BreakCheck(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;
  bool ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t> request, Bytes& frame) const override;

 private:
  // The response of the request's command: its data characters, or an error code.
  struct Outcome {
    std::string data;
    std::uint8_t error = 0;
  };
  Outcome Serve(std::string_view command);
  Outcome Read(char area, std::uint16_t first, std::uint16_t last, std::string_view echo) const;
  Bytes Respond(const Outcome& outcome) const;
  static bool Known(char area, std::uint32_t word);

  const int m_station;
  mutable std::mutex m_mutex;
  std::map<std::pair<char, std::uint16_t>, std::uint16_t> m_words;
  std::vector<std::pair<char, std::uint16_t>> m_points;
  std::optional<std::pair<char, std::uint16_t>> m_counter;
  bool m_protected = false;
  bool m_enabled = false;
  std::vector<std::string> m_commands;
};

}  // namespace nx::sim
