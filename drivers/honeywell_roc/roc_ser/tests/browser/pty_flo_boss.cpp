// A simulated FloBoss 407 on a pseudo-terminal for the browser test: prints "device: PATH" (the
// server's COM port goes there) and answers as ROC unit 240 of group 240 to host 1 of group 1,
// laid out by the driver's point tables, with parameter 13 of point 1-0 (a Float) = 3.125.
// Runs until it is stopped.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "drivers/honeywell_roc/common/roc/point_tables.h"
#include "drivers/honeywell_roc/tests/sim/roc_station.h"
#include "tests/sim/pty.h"
#include "tests/sim/simulator.h"

// The text of the driver's roc_point_tables.txt.
extern const char kRocPointTablesText[];

int main() {
  const nx::roc::PointTables tables = nx::roc::LoadPointTables(kRocPointTablesText).tables;
  nx::sim::RocStation station(tables);
  station.SetFloat({1, 0, 13}, 3.125F);
  nx::sim::Simulator simulator(station);
  nx::sim::PtyServer line(simulator);
  std::string why;
  if (!line.Start(why)) {
    std::printf("no pseudo-terminal pair: %s\n", why.c_str());
    return 77;
  }
  std::printf("device: %s\n", line.DevicePath().c_str());
  std::fflush(stdout);
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}
