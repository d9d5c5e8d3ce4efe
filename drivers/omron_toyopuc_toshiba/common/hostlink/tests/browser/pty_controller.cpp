// A simulated controller on a Host Link line for the browser tests: a pseudo-terminal whose path
// it prints as "device: PATH" (the server's COM port goes there), unit 0, and what a write
// changes as it changes. Runs until it is stopped.
//   omron_hostlink_pty_controller c200h  C-mode: DM100 = 1234; prints "DM101=<value>"
//   omron_hostlink_pty_controller e5cn   an E5 of one decimal: set value 25.0; prints "S1=<data>"
#include <string>

#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/e5_controller.h"
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/hostlink_controller.h"
#include "tests/sim/pty_peer.h"

int main(int argc, char** argv) {
  const std::string kind = argc > 1 ? argv[1] : "c200h";
  if (kind == "e5cn") {
    nx::sim::E5Controller e5(0);
    e5.SetSettings("00001");  // input type 1: one decimal
    e5.SetParameter("S1", "0250");
    return nx::sim::ServePeerOnPseudoTerminal(e5, [&e5] { return "S1=" + e5.Parameter("S1"); });
  }
  nx::sim::HostLinkController plc(0);
  plc.SetWord('D', 100, 1234);
  return nx::sim::ServePeerOnPseudoTerminal(plc, [&plc] { return "DM101=" + std::to_string(plc.Word('D', 101)); });
}
