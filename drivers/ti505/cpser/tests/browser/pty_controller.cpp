// A simulated 505 controller on a pseudo-terminal for the browser test: prints "device: PATH"
// (the server's COM port goes there), holds V100 = 0x8001, and prints "V101=<value>" each time
// a write changes V101. Runs until it is stopped.
//   ti505_pty_controller nitp|binary
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "drivers/ti505/tests/sim/ti505/controller_505.h"
#include "tests/sim/pty.h"
#include "tests/sim/simulator.h"

int main(int argc, char** argv) {
  using nx::ti505::Area;
  const bool binary = argc > 1 && std::string(argv[1]) == "binary";
  nx::sim::Controller505 plc(binary ? nx::ti505::Framing::TransparentByte : nx::ti505::Framing::Nitp);
  plc.SetWord(Area::V, 100, 0x8001);
  nx::sim::Simulator simulator(plc);
  nx::sim::PtyServer line(simulator);
  std::string why;
  if (!line.Start(why)) {
    std::printf("no pseudo-terminal pair: %s\n", why.c_str());
    return 77;
  }
  std::printf("device: %s\n", line.DevicePath().c_str());
  std::fflush(stdout);
  std::uint16_t last = 0;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::uint16_t now = plc.Word(Area::V, 101);
    if (now != last) {
      std::printf("V101=%u\n", now);
      std::fflush(stdout);
      last = now;
    }
  }
}
