// A simulated FX3U at station 0 of a computer link on a pseudo-terminal for the browser test:
// prints "device: PATH" (the server's COM port goes there), holds D100 = 1234, and prints
// "D101=<value>" each time a write changes D101. Runs until it is stopped.
#include <string>

#include "drivers/mitsubishi/tests/sim/melsec/fx_link_station.h"
#include "tests/sim/pty_peer.h"

int main() {
  nx::sim::FxLinkStation plc(0);
  plc.SetWord("D", 100, 1234);
  return nx::sim::ServePeerOnPseudoTerminal(plc, [&plc] { return "D101=" + std::to_string(plc.Word("D", 101)); });
}
