// One plan of misbehaviour for every simulator: which requests get which faults. A fault is
// applied by the simulator to the frames its codec produced, with the codec's hooks where the
// protocol matters (check codes, sequence numbers, stations, the protocol's own faults).
//
//   FaultPlan plan;
//   plan.For(1, 3, {.kind = FaultKind::Silent})             // requests 1 to 3 get no answer
//       .On(5, {.kind = FaultKind::Late, .ms = 800})          // request 5 is answered 800 ms late
//       .On(6, {.kind = FaultKind::ByteByByte, .ms = 5});     // request 6 byte by byte, 5 ms apart
//   FaultPlan::Random(seed, 0.3, {...});                      // any request, the seed printed
//
// Requests are counted from 1 over the simulator's life. Several faults of one request apply
// together (garbled and late, say), in the order of FaultKind.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

enum class FaultKind {
  Silent,         // no answer at all
  OwnFault,       // the codec's own fault `custom` with `value`: an answer in place of the
                  // device's (an exception, a NAK) or a change to it
  Garble,         // the byte at `at` XOR `value`; the check code fixed when `fixCheck`
  BadCheck,       // the check code is wrong
  WrongSequence,  // the sequence number moved on by `at` (by 1 unless given); with `thenOwn`,
                  // that answer first and then the right one
  OtherStation,   // the answer comes from another station instead (with `thenOwn`: first)
  StaleReply,     // the answer to the request before goes out again ahead of this one's
  RepeatedReply,  // this answer twice
  Echo,           // the request comes back ahead of the answer
  NoiseBefore,    // `noise` ahead of the answer (behind an echo)
  NoiseAfter,     // `noise` behind the answer
  HangUp,         // the first `at` bytes of the first frame, then the connection is hung up
                  // (a serial line or the test host's port just stops there)
  Late,           // the answer goes out `ms` late
  Split,          // each frame in two pieces, cut at `at`, `ms` apart
  ByteByByte,     // each frame one byte at a time, `ms` apart
};

// `at` meaning the middle of the frame (for splits and hang-ups); negative values count back
// from its end.
inline constexpr int kMiddle = std::numeric_limits<int>::min();

struct Fault {
  FaultKind kind = FaultKind::Silent;
  int at = kMiddle;
  std::uint8_t value = 0xFF;
  bool fixCheck = false;
  bool thenOwn = false;
  unsigned ms = 0;
  Bytes noise = {0x00, 0xFF};
  int custom = 0;
};

// How a connection attempt fares (TCP only); the plan's connect fault holds until changed.
enum class ConnectFault {
  None,
  Refuse,       // nothing listens: the attempt is refused
  NeverAccept,  // the attempt is never answered: the listener's queue is full
  CloseAtOnce,  // accepted, then hung up at once
};

class FaultPlan {
 public:
  // `fault` for request `request` only.
  FaultPlan& On(std::uint64_t request, Fault fault) { return For(request, 1, std::move(fault)); }
  // `fault` for `count` requests from `first`.
  FaultPlan& For(std::uint64_t first, std::uint64_t count, Fault fault);
  // `fault` for every request from `first` on.
  FaultPlan& From(std::uint64_t first, Fault fault);
  // Each request from `first` on gets one of `faults` with `probability`, drawn from `seed`
  // and the request's number alone (so a failing run replays with the seed it printed).
  // A zero seed takes the one in the environment variable NX_SIM_SEED, or else one from the
  // system. Prints the seed on the test's error stream.
  FaultPlan& Random(std::uint32_t seed, double probability, std::vector<Fault> faults, std::uint64_t first = 1);

  FaultPlan& Connect(ConnectFault fault) {
    connect = fault;
    return *this;
  }

  // The faults of request `request`, in the order they apply.
  std::vector<Fault> FaultsOf(std::uint64_t request) const;
  // The seed of the random part, when there is one.
  std::optional<std::uint32_t> Seed() const { return m_random ? std::optional(m_random->seed) : std::nullopt; }

  ConnectFault connect = ConnectFault::None;

 private:
  struct Scheduled {
    std::uint64_t first = 1;
    std::uint64_t count = 0;  // 0: no end
    Fault fault;
  };
  struct RandomPart {
    std::uint32_t seed = 0;
    double probability = 0;
    std::vector<Fault> faults;
    std::uint64_t first = 1;
  };
  std::vector<Scheduled> m_scheduled;
  std::optional<RandomPart> m_random;
};

// "Late 800 ms", "split at 3, 5 ms apart": a fault as a test's failure message names it.
std::string Describe(const Fault& fault);

}  // namespace nx::sim
