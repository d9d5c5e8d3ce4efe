// A simulated CS1 on a Host Link line for the browser test: a pseudo-terminal whose path it prints
// as "device: PATH" (the server's COM port goes there), holding D100 = 1234, printing
// "D101=<value>" each time a write changes D101. Runs until it is stopped.
//   omron_fins_pty_controller
#include <string>

#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/hostlink_fins_controller.h"
#include "tests/sim/pty_peer.h"

int main() {
  constexpr std::uint8_t kD = 0x82;
  nx::sim::HostLinkFinsController controller;
  controller.Memory().SetWord(kD, 100, 1234);
  return nx::sim::ServePeerOnPseudoTerminal(
      controller, [&controller] { return "D101=" + std::to_string(controller.Memory().Word(kD, 101)); });
}
