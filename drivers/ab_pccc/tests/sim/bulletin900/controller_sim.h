// A Bulletin 900 temperature controller on tests/sim: one node on a serial line answering the
// ASCII command frames (STX, node, "00", "0", MRC and SRC with data, ETX, XOR block check)
// over an image of its parameters: variable-area reads of several elements and writes of
// one, operation commands (the enable sequence: communications writing on, write mode RAM;
// an operation code with its value), and the controller attribute read. Writes are refused
// with a response code until communications writing is on. Several nodes share one line:
// PtyServer({&a, &b}).
//
//   sim::Bulletin900Controller controller(5, "E5AK-A2R  ");
//   controller.Set("C1", 0x0003, 1000);
//   sim::Simulator simulator(controller);
//
// Its own faults (FaultKind::OwnFault's `custom`): kResponseCodeFault answers with the
// response code in `value` as four digits (10 for 1001, say: `value` 0x10 reads "1001"),
// kOversizeFault pads the answer past the 39 bytes a reply may have, kSilentModeWriteFault
// carries out an operation command and answers nothing.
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

class Bulletin900Controller final : public Codec {
 public:
  static constexpr int kResponseCodeFault = 20;
  static constexpr int kOversizeFault = 21;
  static constexpr int kSilentModeWriteFault = 22;

  // `model`: the ten characters the attribute read answers.
  Bulletin900Controller(int node, std::string model);

  void Set(const std::string& variableType, std::uint16_t address, std::int32_t value);
  std::int32_t Get(const std::string& variableType, std::uint16_t address) const;
  // The parameter that reads the count of requests this node has answered.
  void CountRequestsAt(const std::string& variableType, std::uint16_t address);
  // The operation commands received, as "CCII" (command code and information).
  std::vector<std::string> Operations() const;
  bool WritingOn() const;
  // Forgets the enable sequence, as a controller that restarted does.
  void Restart();

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  bool Addressed(std::span<const std::uint8_t> request) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  bool ToOtherStation(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  // The command text of a request for this node with a good block check; nothing else.
  std::optional<std::string> CommandOf(std::span<const std::uint8_t> request) const;
  Bytes Reply(const std::string& command, const std::string& response, const std::string& data) const;
  Frames Serve(const std::string& command);
  std::int32_t Read(const std::string& variableType, std::uint16_t address);

  const int m_node;
  const std::string m_model;
  mutable std::mutex m_mutex;
  std::map<std::pair<std::string, std::uint16_t>, std::int32_t> m_image;
  std::optional<std::pair<std::string, std::uint16_t>> m_counter;
  std::int32_t m_served = 0;
  bool m_writingOn = false;
  std::vector<std::string> m_operations;
};

}  // namespace nx::sim
