// A controller that speaks first to a PC listening for S7 connections: its requests go through
// the fault plan as they are (the transport has no check code or station), and an answer ends
// where its TPKT length says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "tests/sim/master.h"

namespace nx::sim {

class S7MasterCodec final : public MasterCodec {
 public:
  std::size_t AnswerLength(std::span<const std::uint8_t> input) const override {
    if (input.size() < 4) return 0;
    const std::size_t length = static_cast<std::size_t>(input[2]) << 8 | input[3];
    return length >= 4 && input.size() >= length ? length : 0;
  }
};

}  // namespace nx::sim
