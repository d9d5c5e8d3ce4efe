// A PCCC responder behind a simulator answering the messages a virtual card takes from its
// request mailbox: the message from CMD on for a destination station, and the reply from CMD
// on (nothing when the plan keeps it silent).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tests/sim/simulator.h"

namespace nx::sim {

// The responder sees the whole application message, DST and SRC in front.
inline std::optional<std::vector<std::uint8_t>> AnswerCardMessage(Simulator& simulator, std::uint8_t destination,
                                                                  std::span<const std::uint8_t> message,
                                                                  std::uint8_t source = 1) {
  std::vector<std::uint8_t> request{destination, source};
  request.insert(request.end(), message.begin(), message.end());
  const Schedule schedule = simulator.Handle(request, 0);
  if (schedule.empty() || schedule[0].bytes.size() < 2) return std::nullopt;
  return std::vector<std::uint8_t>(schedule[0].bytes.begin() + 2, schedule[0].bytes.end());
}

}  // namespace nx::sim
