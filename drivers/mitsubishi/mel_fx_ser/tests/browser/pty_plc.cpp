// A simulated FX3U on a pseudo-terminal for the browser test: prints "device: PATH" (the
// server's COM port goes there), holds D100 = 1234, and prints "D101=<value>" each time a
// write changes D101. Runs until it is stopped.
#include <string>

#include "drivers/mitsubishi/tests/sim/melsec/fx_program_port_plc.h"
#include "tests/sim/pty_peer.h"

int main() {
  constexpr std::uint32_t kD = 0x4000;
  nx::sim::FxProgramPortPlc plc(nx::sim::FxProgramPortPlc::Model::FX3U);
  plc.SetWord(kD + 2 * 100, 1234);
  return nx::sim::ServePeerOnPseudoTerminal(plc, [&plc] { return "D101=" + std::to_string(plc.Word(kD + 2 * 101)); });
}
