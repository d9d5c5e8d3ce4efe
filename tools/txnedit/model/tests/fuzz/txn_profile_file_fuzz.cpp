// A device profile file as the driver reads it (any version): a file that loads saves again
// and loads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/files/memory_file.h"
#include "tools/txnedit/model/device_profile.h"

namespace {

std::vector<BYTE> Saved(nx::txn::CTxnDeviceProfile& profile) {
  CMemFile file;
  if (!profile.SaveWithHeader(&file)) __builtin_trap();
  return file.Detach();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<BYTE> input(data, data + size);
  CMemFile file;
  file.Attach(input.data(), static_cast<UINT>(input.size()));
  nx::txn::CTxnDeviceProfile profile;
  if (!profile.LoadWithHeader(&file, nx::txn::ProfileVersions::kAny)) return 0;
  std::vector<BYTE> saved = Saved(profile);
  CMemFile again;
  again.Attach(saved.data(), static_cast<UINT>(saved.size()));
  nx::txn::CTxnDeviceProfile reloaded;
  if (!reloaded.LoadWithHeader(&again, nx::txn::ProfileVersions::kUpToCurrent)) __builtin_trap();
  if (Saved(reloaded) != saved) __builtin_trap();
  return 0;
}
