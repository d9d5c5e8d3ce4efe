// A simulated PC2-series controller on a pseudo-terminal for the browser test: prints "device:
// PATH" (the server's COM port goes there), holds D0100 = 1234 at station 9, and prints
// "D0101=<value>" each time a write changes D0101. Runs until it is stopped.
#include <string>

#include "drivers/omron_toyopuc_toshiba/tests/sim/toyopuc_serial_controller.h"
#include "tests/sim/pty_peer.h"

int main() {
  nx::sim::ToyopucSerialController controller(9);
  controller.SetWord('D', 0x100, 1234);
  return nx::sim::ServePeerOnPseudoTerminal(
      controller, [&controller] { return "D0101=" + std::to_string(controller.Word('D', 0x101)); });
}
