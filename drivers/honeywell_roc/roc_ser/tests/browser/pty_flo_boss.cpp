// A simulated FloBoss 407 on a pseudo-terminal for the browser test: prints "device: PATH" (the
// server's COM port goes there) and answers as ROC unit 240 of group 240 to host 1 of group 1,
// laid out by the driver's point tables, with parameter 13 of point 1-0 (a Float) = 3.125.
// Runs until it is stopped.
#include "drivers/honeywell_roc/common/roc/point_tables.h"
#include "drivers/honeywell_roc/tests/sim/roc_station.h"
#include "tests/sim/pty_peer.h"

// The text of the driver's roc_point_tables.txt.
extern const char kRocPointTablesText[];

int main() {
  const nx::roc::PointTables tables = nx::roc::LoadPointTables(kRocPointTablesText).tables;
  nx::sim::RocStation station(tables);
  station.SetFloat({1, 0, 13}, 3.125F);
  return nx::sim::ServePeerOnPseudoTerminal(station);
}
