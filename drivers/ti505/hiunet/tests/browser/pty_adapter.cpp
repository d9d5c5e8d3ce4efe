// A simulated MHIU host adapter on a pseudo-terminal for the browser test: prints "device: PATH"
// (the server's COM port goes there), has secondary 1 behind it holding V100 = 4660, and prints
// "V101=<value>" each time a write changes V101. Runs until it is stopped.
//   tiway_pty_adapter
#include <string>

#include "drivers/ti505/tests/sim/ti505/host_adapter_505.h"
#include "tests/sim/pty_peer.h"

int main() {
  constexpr std::uint8_t kSecondary = 1;
  constexpr std::uint8_t kV = 1;
  nx::sim::HostAdapter505 adapter(nx::sim::HostAdapter505::Kind::UnilinkMhiu);
  adapter.AddSecondary(kSecondary);
  adapter.SetWord(kSecondary, kV, 100, 4660);
  return nx::sim::ServePeerOnPseudoTerminal(
      adapter, [&adapter] { return "V101=" + std::to_string(adapter.Word(kSecondary, kV, 101)); });
}
