// An Omron E5 temperature controller on a Host Link line: the set-up commands "MA01" and "RU01"
// (its settings: the initial status in two hexadecimal digits, the alarm modes and the input
// type), parameter reads "R" and writes "W" by letter and channel (four characters each, eight
// for "L", "X" and "Z": "X" is the process value and four hexadecimal status digits), and the
// commands "AS01", "AP01", "MW01", "OM01" and "OS01". A frame with a wrong FCS, or for another
// unit, gets no answer; any other command is answered "IC". Its own faults are those of every
// Host Link controller (hostlink_line.h).
//
//   sim::E5Controller controller(1);
//   controller.SetSettings("00001");  // input type 1
//   controller.SetParameter("S1", "0125");
//   sim::Simulator simulator(controller);
//   sim::PtyServer line(simulator);
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/hostlink_line.h"

namespace nx::sim {

class E5Controller final : public HostLinkCodec {
 public:
  explicit E5Controller(std::uint8_t unit = 0);

  // The five characters of the "RU" answer.
  void SetSettings(const std::string& settings);
  // The characters a parameter read by `letterAndChannel` ("S1", "%2", "X1") answers with.
  void SetParameter(const std::string& letterAndChannel, const std::string& data);
  std::string Parameter(const std::string& letterAndChannel) const;
  // The process value (four characters) and the status digits (four) of "RX".
  void SetProcessValue(const std::string& value, const std::string& status = "0000");
  // Each request received adds one to the integer parameter (a fault case's counter).
  void CountRequestsIn(const std::string& letterAndChannel);
  // The text of every command received (after the unit, before the FCS), in order.
  std::vector<std::string> Commands() const;

  Frames Answer(std::span<const std::uint8_t> request) override;

 private:
  void Faulted(const std::string& command) override;
  std::string Serve(const std::string& command);

  mutable std::mutex m_mutex;
  std::string m_settings = "00000";
  std::map<std::string, std::string> m_parameters;
  std::vector<std::string> m_commands;
  std::string m_counter;
};

}  // namespace nx::sim
