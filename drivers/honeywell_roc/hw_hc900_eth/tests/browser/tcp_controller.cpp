// A simulated HC900 controller on loopback TCP for the browser test: prints "port: N", holds
// holding register 400001 = 1234, the Float 1.5 at 406337 (a variable of the export file the
// test imports) and prints "400002=<value>" each time a write changes holding
// register 400002. Runs until it is stopped.
#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/sim/modbus/mbap_sim.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

int main() {
  nx::modbus::test::MbapSlave controller;
  controller.SetHolding(0, 1234);
  controller.SetHolding(6336, 0x3FC0);  // 1.5, first word high
  controller.SetHolding(6337, 0x0000);
  nx::sim::Simulator simulator(controller);
  nx::sim::TcpServer server(simulator, nx::net::kLoopbackAddress, 0);
  std::printf("port: %u\n", static_cast<unsigned>(server.Port()));
  std::fflush(stdout);
  std::uint16_t last = 0;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::uint16_t written = controller.Holding(1);
    if (written != last) {
      std::printf("400002=%u\n", written);
      std::fflush(stdout);
      last = written;
    }
  }
}
