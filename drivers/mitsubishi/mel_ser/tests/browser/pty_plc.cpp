// A simulated Q-series PLC on a pseudo-terminal for the browser test: prints "device: PATH"
// (the server's COM port goes there), holds D100 = 1234 at station 0, and prints "D101=<value>"
// each time a write changes D101. Runs until it is stopped.
#include <string>

#include "drivers/mitsubishi/tests/sim/melsec/serial_plc.h"
#include "tests/sim/pty_peer.h"

int main() {
  constexpr std::uint8_t kD = 0xA8;
  nx::sim::MelsecSerialPlc plc(nx::sim::MelsecSerialPlc::Series::Q);
  plc.SetWord(0, kD, 100, 1234);
  return nx::sim::ServePeerOnPseudoTerminal(plc, [&plc] { return "D101=" + std::to_string(plc.Word(0, kD, 101)); });
}
