// A Toshiba controller on tests/sim answering the ASCII computer-link commands: data reads
// ("DR": words, or a counter's or timer's present values and contacts) and data writes ("DW":
// words, a bit of a bit register, counters' and timers' values with or without ",00"), each with
// its checksum trailer; the write answer "ST" with the controller's status word and the error
// answer "EE". The form follows the model: the T and S series ("(A", two station digits), the
// EX100 (the same header, narrow fields) and the EX200 and EX500 (one station digit; the EX200
// takes writes with "A", reads without; two-character error codes).
//
// Registers are kept by the name a read gives them (bit registers by their word: X in "XW", Z in
// "W" on the T series and "ZW" on the EX). A register beyond the model's table is answered with
// error code 0115 (09 on the EX200 and EX500); a request with a wrong checksum, another station's
// or one that cannot be read goes unanswered.
//
// Its own faults (FaultKind::OwnFault's `custom`): kErrorCodeFault answers with the error code
// `value`; kBadAddressFault with the bad-address code; kStatusFault answers a write with status
// `value` × 256; kShortFault leaves the last four data characters out (checksum fixed);
// kNoEndFault leaves the final CR out. A bad check is a wrong checksum.
//
//   sim::ToshibaController controller(sim::ToshibaController::Model::T3, 1);
//   controller.SetWord("D", 100, 1234);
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

class ToshibaController final : public Codec {
 public:
  enum class Model : std::uint8_t { T3, S3, Ex100, Ex200, Ex500 };
  static constexpr int kErrorCodeFault = 80;
  static constexpr int kBadAddressFault = 81;
  static constexpr int kStatusFault = 82;
  static constexpr int kShortFault = 83;
  static constexpr int kNoEndFault = 84;

  ToshibaController(Model model, int station);

  void SetWord(const std::string& name, std::uint16_t number, std::uint16_t value);
  std::uint16_t Word(const std::string& name, std::uint16_t number) const;
  void SetContact(const std::string& name, std::uint16_t number, bool on);
  // The status word of every write answer (0 unless set).
  void SetWriteStatus(std::uint16_t status);
  // The word counts the requests answered, each before it is served.
  void CountRequestsAt(const std::string& name, std::uint16_t number);
  // The commands of the requests answered, in order ("DR", "DW").
  std::vector<std::string> Commands() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  bool Addressed(std::span<const std::uint8_t> request) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  bool BreakCheck(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;
  bool ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t> request, Bytes& frame) const override;

 private:
  struct Request {
    std::string command;
    std::string name;
    std::uint16_t number = 0;
    int bit = -1;  // a bit register's write
    std::vector<std::uint16_t> words;
    std::uint16_t count = 0;
  };
  std::optional<Request> Parse(std::string_view text) const;
  std::optional<int> StationOf(std::string_view text) const;
  std::string Serve(const Request& request);
  // The answer frame of a command and its data.
  Bytes Respond(std::string_view command, std::string_view data) const;
  std::string ErrorData(bool badAddress, unsigned code) const;
  bool Known(const std::string& name, std::uint32_t number) const;
  bool Ex() const { return m_model == Model::Ex100 || m_model == Model::Ex200 || m_model == Model::Ex500; }
  bool Contacts() const { return !Ex(); }

  const Model m_model;
  const int m_station;
  mutable std::mutex m_mutex;
  std::map<std::pair<std::string, std::uint16_t>, std::uint16_t> m_words;
  std::map<std::pair<std::string, std::uint16_t>, bool> m_contacts;
  std::uint16_t m_status = 0;
  std::optional<std::pair<std::string, std::uint16_t>> m_counter;
  std::vector<std::string> m_commands;
};

}  // namespace nx::sim
