// A simulated 505 controller on a pseudo-terminal for the browser test: prints "device: PATH"
// (the server's COM port goes there), holds V100 = 0x8001, and prints "V101=<value>" each time
// a write changes V101. Runs until it is stopped.
//   ti505_pty_controller nitp|binary
#include <string>

#include "drivers/ti505/tests/sim/ti505/controller_505.h"
#include "tests/sim/pty_peer.h"

int main(int argc, char** argv) {
  using nx::ti505::Area;
  const bool binary = argc > 1 && std::string(argv[1]) == "binary";
  nx::sim::Controller505 plc(binary ? nx::ti505::Framing::TransparentByte : nx::ti505::Framing::Nitp);
  plc.SetWord(Area::V, 100, 0x8001);
  return nx::sim::ServePeerOnPseudoTerminal(plc, [&plc] { return "V101=" + std::to_string(plc.Word(Area::V, 101)); });
}
