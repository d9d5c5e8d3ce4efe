// A simulated controller on a Host Link line for the browser tests: a pseudo-terminal whose path
// it prints as "device: PATH" (the server's COM port goes there), unit 0, and what a write
// changes as it changes. Runs until it is stopped.
//   omron_hostlink_pty_controller c200h  C-mode: DM100 = 1234; prints "DM101=<value>"
//   omron_hostlink_pty_controller e5cn   an E5 of one decimal: set value 25.0; prints "S1=<data>"
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/e5_controller.h"
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/hostlink_controller.h"
#include "tests/sim/pty.h"
#include "tests/sim/simulator.h"

int main(int argc, char** argv) {
  constexpr int kSkipped = 77;
  const std::string kind = argc > 1 ? argv[1] : "c200h";
  std::unique_ptr<nx::sim::HostLinkCodec> controller;
  std::function<std::string()> watched;
  if (kind == "e5cn") {
    auto e5 = std::make_unique<nx::sim::E5Controller>(0);
    e5->SetSettings("00001");  // input type 1: one decimal
    e5->SetParameter("S1", "0250");
    watched = [e5 = e5.get()] { return "S1=" + e5->Parameter("S1"); };
    controller = std::move(e5);
  } else {
    auto plc = std::make_unique<nx::sim::HostLinkController>(0);
    plc->SetWord('D', 100, 1234);
    watched = [plc = plc.get()] { return "DM101=" + std::to_string(plc->Word('D', 101)); };
    controller = std::move(plc);
  }
  nx::sim::Simulator simulator(*controller);
  nx::sim::PtyServer line(simulator);
  std::string why;
  if (!line.Start(why)) {
    std::printf("no pseudo-terminal pair: %s\n", why.c_str());
    return kSkipped;
  }
  std::printf("device: %s\n", line.DevicePath().c_str());
  std::fflush(stdout);
  std::string last;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string now = watched();
    if (now != last) {
      std::printf("%s\n", now.c_str());
      std::fflush(stdout);
      last = now;
    }
  }
}
