// A simulated FX3U on a pseudo-terminal for the browser test: prints "device: PATH" (the
// server's COM port goes there), holds D100 = 1234, and prints "D101=<value>" each time a
// write changes D101. Runs until it is stopped.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "drivers/mitsubishi/tests/sim/melsec/fx_program_port_plc.h"
#include "tests/sim/pty.h"
#include "tests/sim/simulator.h"

int main() {
  constexpr std::uint32_t kD = 0x4000;
  nx::sim::FxProgramPortPlc plc(nx::sim::FxProgramPortPlc::Model::FX3U);
  plc.SetWord(kD + 2 * 100, 1234);
  nx::sim::Simulator simulator(plc);
  nx::sim::PtyServer line(simulator);
  std::string why;
  if (!line.Start(why)) {
    std::printf("no pseudo-terminal pair: %s\n", why.c_str());
    return 77;
  }
  std::printf("device: %s\n", line.DevicePath().c_str());
  std::fflush(stdout);
  std::uint16_t last = 0;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::uint16_t now = plc.Word(kD + 2 * 101);
    if (now != last) {
      std::printf("D101=%u\n", now);
      std::fflush(stdout);
      last = now;
    }
  }
}
