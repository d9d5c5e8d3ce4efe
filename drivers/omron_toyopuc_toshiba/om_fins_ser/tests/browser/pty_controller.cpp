// A simulated CS1 on a Host Link line for the browser test: a pseudo-terminal whose path it prints
// as "device: PATH" (the server's COM port goes there), holding D100 = 1234, printing
// "D101=<value>" each time a write changes D101. Runs until it is stopped.
//   omron_fins_pty_controller
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/hostlink_fins_controller.h"
#include "tests/sim/pty.h"
#include "tests/sim/simulator.h"

int main() {
  constexpr std::uint8_t kD = 0x82;
  constexpr int kSkipped = 77;
  nx::sim::HostLinkFinsController controller;
  controller.Memory().SetWord(kD, 100, 1234);
  nx::sim::Simulator simulator(controller);
  nx::sim::PtyServer line(simulator);
  std::string why;
  if (!line.Start(why)) {
    std::printf("no pseudo-terminal pair: %s\n", why.c_str());
    return kSkipped;
  }
  std::printf("device: %s\n", line.DevicePath().c_str());
  std::fflush(stdout);
  std::uint16_t last = 0;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::uint16_t now = controller.Memory().Word(kD, 101);
    if (now != last) {
      std::printf("D101=%u\n", now);
      std::fflush(stdout);
      last = now;
    }
  }
}
