// The simulator's item state file reader on any bytes: it must neither crash nor read out
// of bounds, and what it accepts must save and read back again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "drivers/dbsim/sim_common/sim_state_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<nx::dbsim::SimStateRecord> records;
  if (nx::dbsim::DecodeSimState(std::span(data, size), records) != nx::dbsim::SimStateDecode::Ok) return 0;
  nx::dbsim::CDeviceSlots<nx::dbsim::CSimDevice> devices(false);
  if (!nx::dbsim::ApplySimState(records, devices)) std::abort();
  std::vector<nx::dbsim::SimStateRecord> again;
  if (nx::dbsim::DecodeSimState(nx::dbsim::EncodeSimState(devices), again) != nx::dbsim::SimStateDecode::Ok)
    std::abort();
  if (static_cast<int>(again.size()) != devices.Count()) std::abort();
  return 0;
}
