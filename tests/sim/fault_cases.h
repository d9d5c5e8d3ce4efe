// The fault cases every driver's tests go through, as one table on one simulator: each case
// starts from a device that behaves, read with a value of its own; its faults then shape the
// requests that follow, and once the device behaves again the driver must read it again. All
// along, no tag may report a wrong value with good quality:
//
//   - `value` reads the register the runner sets before each case, and must read that value
//     whenever its quality is good;
//   - `counter` reads the device's count of the requests it served, so an answer to an older
//     request reads lower than one already delivered; answers that belong to another request
//     or station carry `poisoned` there.
//
//   sim::RunFaultCases({.simulator = simulator, .value = value, .counter = counter,
//                       .setValue = [&](std::uint16_t v) { slave.SetHolding(0, v); }},
//                      cases);
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "drivers/test_host/fake_tag.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"

namespace nx::sim {

struct FaultCase {
  const char* name;
  std::vector<Fault> faults;
  int requests = 2;  // faulted requests in a row
  ConnectFault connect = ConnectFault::None;
  bool atRandom = false;  // each of the requests one of `faults` or none, from a seed printed
};

// Waits until `done` holds, for at most `limit` of the clock the driver reads (GetTickCount:
// the test host's simulated tick, which a channel's PaceTick moves on with its timer passes).
bool WaitOnTick(const std::function<bool()>& done, std::chrono::milliseconds limit);

struct FaultRun {
  Simulator& simulator;
  const driver_test::FakeTag& value;
  const driver_test::FakeTag& counter;
  std::function<void(std::uint16_t value)> setValue;
  // Runs the driver until `done` holds, for at most `limit` (of the driver's time); whether it
  // held. WaitOnTick serves a test host whose channel paces the simulated tick.
  std::function<bool(const std::function<bool()>& done, std::chrono::milliseconds limit)> run = WaitOnTick;
  double poisoned = 0xEEEE;
};

// Goes through `cases` in order, with gtest failures naming the case and the recorder's dump.
void RunFaultCases(const FaultRun& run, const std::vector<FaultCase>& cases);

// The cases of a device on a serial line whatever its protocol, for a driver that waits 300 ms
// for an answer, its own faults left out: silent, late (within the time-out and past it), split,
// byte by byte, garbled, a bad check, another station, noise and a hang-up mid-frame.
std::vector<FaultCase> SerialLineFaultCases();

// The cases of a device on a socket whatever its protocol, for a driver that waits 300 ms for
// an answer: silence, answers late (within the time-out and past it), in two pieces and byte by
// byte, with noise before and after, with another sequence number (alone and first), the answer
// before first, the answer twice, and cut short: hung up mid-frame on TCP (then refused, then
// never accepted), a datagram short of its last octets on UDP. Then `own`, the protocol's
// garbles and faults of its own, and last every fault of `atRandom` and the common ones at random.
std::vector<FaultCase> SocketFaultCases(bool tcp, std::vector<FaultCase> own, const std::vector<Fault>& atRandom);

}  // namespace nx::sim
