// A simulated Toshiba T3 on loopback UDP for the browser test: prints "port: N", holds D100 =
// 1234, prints "D101=<value>" each time a write changes D101. Runs until stopped.
#include <chrono>
#include <cstdio>
#include <thread>

#include "drivers/omron_toyopuc_toshiba/tests/sim/toshiba_controller.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

int main() {
  nx::sim::ToshibaController controller(nx::sim::ToshibaController::Model::T3, 1);
  controller.SetWord("D", 100, 1234);
  nx::sim::Simulator simulator(controller);
  nx::sim::UdpServer server(simulator, nx::net::kLoopbackAddress, 0);
  std::printf("port: %u\n", static_cast<unsigned>(server.Port()));
  std::fflush(stdout);
  std::uint16_t last = 0;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::uint16_t now = controller.Word("D", 101);
    if (now != last) {
      std::printf("D101=%u\n", now);
      std::fflush(stdout);
      last = now;
    }
  }
}
