// A simulated PC2-series controller on a pseudo-terminal for the browser test: prints "device:
// PATH" (the server's COM port goes there), holds D0100 = 1234 at station 9, and prints
// "D0101=<value>" each time a write changes D0101. Runs until it is stopped.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "drivers/omron_toyopuc_toshiba/tests/sim/toyopuc_serial_controller.h"
#include "tests/sim/pty.h"
#include "tests/sim/simulator.h"

int main() {
  nx::sim::ToyopucSerialController controller(9);
  controller.SetWord('D', 0x100, 1234);
  nx::sim::Simulator simulator(controller);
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
    const std::uint16_t now = controller.Word('D', 0x101);
    if (now != last) {
      std::printf("D0101=%u\n", now);
      std::fflush(stdout);
      last = now;
    }
  }
}
