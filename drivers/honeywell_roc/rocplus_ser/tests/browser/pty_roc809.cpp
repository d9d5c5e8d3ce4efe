// A simulated ROC809 on a pseudo-terminal for the browser test: prints "device: PATH" (the
// server's COM port goes there) and answers as ROC Plus unit 240 of group 240 to host 1 of group
// 1, laid out by the driver's catalogue, with the year of its clock (136-0.5, a Word) = 2007,
// one clock point in its general configuration and the version text "ROC809 Ver 1.50". Runs
// until it is stopped.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "drivers/honeywell_roc/common/roc/point_tables.h"
#include "drivers/honeywell_roc/tests/sim/rocplus_station.h"
#include "tests/sim/pty.h"
#include "tests/sim/simulator.h"

// The text of the driver's rocplus_catalogue.txt.
extern const char kRocPlusCatalogueText[];

int main() {
  const nx::roc::PointTables catalogue = nx::roc::LoadPointTables(kRocPlusCatalogueText).tables;
  nx::sim::RocPlusStation station(catalogue);
  station.Points().SetWord({136, 0, 5}, 2007);
  std::vector<std::uint8_t> configuration(230, 0);
  configuration[136 - 41] = 1;  // the count of clock points
  station.SetConfiguration(configuration);
  station.SetVersionText("ROC809 Ver 1.50");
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
