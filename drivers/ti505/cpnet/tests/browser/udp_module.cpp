// A simulated 505 CP module on loopback UDP for the browser test: prints "port: N", holds
// V100 = 1234, and prints "V101=<value>" each time a write changes V101. Runs until stopped.
#include <chrono>
#include <cstdio>
#include <thread>

#include "drivers/ti505/tests/sim/ti505/cp_module_505.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

int main() {
  constexpr std::uint8_t kV = 1;
  nx::sim::CpModule505 module;
  module.SetWord(kV, 100, 1234);
  nx::sim::Simulator simulator(module);
  nx::sim::UdpServer server(simulator, nx::net::kLoopbackAddress, 0);
  std::printf("port: %u\n", static_cast<unsigned>(server.Port()));
  std::fflush(stdout);
  std::uint16_t last = 0;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::uint16_t now = module.Word(kV, 101);
    if (now != last) {
      std::printf("V101=%u\n", now);
      std::fflush(stdout);
      last = now;
    }
  }
}
