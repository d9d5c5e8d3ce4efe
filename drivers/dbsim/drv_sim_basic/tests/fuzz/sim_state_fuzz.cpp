// The simulator's item state file reader on any bytes: it must neither crash nor read out
// of bounds, and what it accepts must save and read back again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "drivers/dbsim/sim_common/sim_state_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<sim::SimStateRecord> records;
  if (sim::DecodeSimState(std::span(data, size), records) != sim::SimStateDecode::Ok) return 0;
  sim::CDeviceSlots<sim::CSimDevice> devices(false);
  if (!sim::ApplySimState(records, devices)) std::abort();
  std::vector<sim::SimStateRecord> again;
  if (sim::DecodeSimState(sim::EncodeSimState(devices), again) != sim::SimStateDecode::Ok) std::abort();
  if (static_cast<int>(again.size()) != devices.Count()) std::abort();
  return 0;
}
