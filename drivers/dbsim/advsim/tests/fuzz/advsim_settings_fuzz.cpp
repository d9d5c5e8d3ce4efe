// The device settings record of a project file on any bytes: a load either raises the
// short-record error or takes the record, and what it took saves and loads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "drivers/dbsim/advsim/sim_device_prop.h"
#include "platform/files/memory_file.h"

namespace {

bool Loads(nx::advsim::CSimDeviceProp& prop, std::vector<BYTE> bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  try {
    return prop.Load(&file) == 1;
  } catch (int) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nx::advsim::CSimDeviceProp prop(nullptr);
  if (!Loads(prop, std::vector<BYTE>(data, data + size))) return 0;
  CMemFile saved;
  if (prop.Save(&saved) != 1) std::abort();
  nx::advsim::CSimDeviceProp again(nullptr);
  if (!Loads(again, saved.Detach())) std::abort();
  if (again.GetAccessMethod() != prop.GetAccessMethod() || again.GetTableName() != prop.GetTableName()) std::abort();
  if (prop.GetAccessMethod() == nx::advsim::CSimDeviceProp::kTableAccess &&
      (again.GetInterval() != prop.GetInterval() || again.GetMoveToFirst() != prop.GetMoveToFirst()))
    std::abort();
  return 0;
}
