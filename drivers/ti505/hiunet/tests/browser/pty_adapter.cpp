// A simulated MHIU host adapter on a pseudo-terminal for the browser test: prints "device: PATH"
// (the server's COM port goes there), has secondary 1 behind it holding V100 = 4660, and prints
// "V101=<value>" each time a write changes V101. Runs until it is stopped.
//   tiway_pty_adapter
#include <chrono>
#include <cstdio>
#include <thread>

#include "drivers/ti505/tests/sim/ti505/host_adapter_505.h"
#include "tests/sim/pty.h"
#include "tests/sim/simulator.h"

int main() {
  constexpr std::uint8_t kSecondary = 1;
  constexpr std::uint8_t kV = 1;
  nx::sim::HostAdapter505 adapter(nx::sim::HostAdapter505::Kind::UnilinkMhiu);
  adapter.AddSecondary(kSecondary);
  adapter.SetWord(kSecondary, kV, 100, 4660);
  nx::sim::Simulator simulator(adapter);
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
    const std::uint16_t now = adapter.Word(kSecondary, kV, 101);
    if (now != last) {
      std::printf("V101=%u\n", now);
      std::fflush(stdout);
      last = now;
    }
  }
}
