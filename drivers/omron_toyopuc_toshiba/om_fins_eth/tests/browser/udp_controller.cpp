// A simulated CS1 on loopback UDP for the browser test: prints "port: N", holds D100 = 1234,
// and prints "D101=<value>" each time a write changes D101 and "requests: N" on its error output as they come.
// Runs until stopped.
#include <chrono>
#include <cstdio>
#include <thread>

#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/fins_controller.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

int main() {
  constexpr std::uint8_t kD = 0x82;
  nx::sim::FinsController controller;
  controller.SetWord(kD, 100, 1234);
  nx::sim::Simulator simulator(controller);
  nx::sim::UdpServer server(simulator, nx::net::kLoopbackAddress, 0);
  std::printf("port: %u\n", static_cast<unsigned>(server.Port()));
  std::fflush(stdout);
  std::uint16_t last = 0;
  std::size_t seen = 0;
  for (;;) {
    if (const std::size_t requests = controller.Commands().size(); requests != seen) {
      std::fprintf(stderr, "requests: %zu\n", requests);
      seen = requests;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::uint16_t now = controller.Word(kD, 101);
    if (now != last) {
      std::printf("D101=%u\n", now);
      std::fflush(stdout);
      last = now;
    }
  }
}
