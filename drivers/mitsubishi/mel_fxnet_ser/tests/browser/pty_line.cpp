// A simulated FX3U at station 0 of a computer link on a pseudo-terminal for the browser test:
// prints "device: PATH" (the server's COM port goes there), holds D100 = 1234, and prints
// "D101=<value>" each time a write changes D101. Runs until it is stopped.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "drivers/mitsubishi/tests/sim/melsec/fx_link_station.h"
#include "tests/sim/pty.h"
#include "tests/sim/simulator.h"

int main() {
  nx::sim::FxLinkStation plc(0);
  plc.SetWord("D", 100, 1234);
  nx::sim::Simulator simulator(plc);
  nx::sim::PtyServer line(simulator);
  std::string why;
  if (!line.Start(why)) {
    std::printf("no pseudo-terminal pair: %s\n", why.c_str());
    return 77;
  }
  std::printf("device: %s\n", line.DevicePath().c_str());
  std::fflush(stdout);
  std::uint32_t last = 0;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::uint32_t now = plc.Word("D", 101);
    if (now != last) {
      std::printf("D101=%u\n", static_cast<unsigned>(now));
      std::fflush(stdout);
      last = now;
    }
  }
}
