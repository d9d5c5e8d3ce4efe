// The command language of the receive-path fuzz rig (fuzz_rig.h), for every harness that plays
// a fuzzer's input into a receive path: a run of commands, each a head byte (the command in its
// top two bits, a count in the others) and its bytes:
//   0: the next `count` bytes arrive at once, as one read would bring them;
//   1: time moves on by `count` steps;
//   2: the harness's own action with `count`;
//   3: the last frame sent comes back, cut to `count` bytes.
// Header only and free of the test host, so that a harness of a kit engine plays the same
// inputs without a driver module.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nx::sim {

// `deliver(std::span<const std::uint8_t>)`, `advance(unsigned)`, `act(unsigned)` and
// `echoLast(unsigned)` carry out the four commands.
template <typename Deliver, typename Advance, typename Act, typename EchoLast>
void PlayFuzzScript(const std::uint8_t* data, std::size_t size, Deliver&& deliver, Advance&& advance, Act&& act,
                    EchoLast&& echoLast) {
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t head = data[at++];
    const unsigned count = head & 0x3Fu;
    switch (head >> 6) {
      case 0: {
        const std::size_t length = std::min<std::size_t>(count, size - at);
        deliver(std::span<const std::uint8_t>(data + at, length));
        at += length;
        break;
      }
      case 1:
        advance(count);
        break;
      case 2:
        act(count);
        break;
      default:
        echoLast(count);
        break;
    }
  }
}

}  // namespace nx::sim
