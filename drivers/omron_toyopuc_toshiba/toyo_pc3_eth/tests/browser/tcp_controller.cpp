// A simulated PC3 on loopback TCP for the browser test: prints "port: N", holds P1-D0100 = 1234,
// prints "P1-D0101=<value>" each time a write changes P1-D0101, and "hops: <link>/<station> ..."
// for the relay path of the requests as they come. Runs until stopped.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "drivers/omron_toyopuc_toshiba/tests/sim/toyopuc_controller.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

int main() {
  constexpr int kProgram1 = 1;
  nx::sim::ToyopucController controller;
  controller.SetWord(kProgram1, 0x2200, 1234);
  nx::sim::Simulator simulator(controller);
  nx::sim::TcpServer server(simulator, nx::net::kLoopbackAddress, 0);
  std::printf("port: %u\n", static_cast<unsigned>(server.Port()));
  std::fflush(stdout);
  std::uint16_t last = 0;
  std::string lastHops;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string hops;
    for (const auto& [link, station] : controller.LastHops()) {
      hops += " " + std::to_string(link) + "/" + std::to_string(station);
    }
    if (hops != lastHops) {
      std::printf("hops:%s\n", hops.c_str());
      std::fflush(stdout);
      lastHops = hops;
    }
    const std::uint16_t now = controller.Word(kProgram1, 0x2202);
    if (now != last) {
      std::printf("P1-D0101=%u\n", now);
      std::fflush(stdout);
      last = now;
    }
  }
}
