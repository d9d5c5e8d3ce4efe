// The device settings record on any bytes (the base part, the profile with its header, the
// generation request, the password in its scrambled or sealed form, the wait time): it must
// neither crash nor read out of bounds, and a record it accepts must save and load again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "drivers/usercfg/txndrv/device_settings.h"
#include "platform/files/memory_file.h"
#include "platform/paths/paths.h"
#include "tools/txnedit/model/tag.h"

namespace {

std::u16string KeyPath() {
  static const std::u16string path = nx::paths::FromOs(
      (std::filesystem::temp_directory_path() / ("txndrv_fuzz_" + std::to_string(::getpid()) + ".key")).string());
  return path;
}

bool Loads(nx::txndrv::CTxnDeviceProp& prop, std::vector<BYTE>& bytes) {
  CMemFile file;
  file.Attach(bytes.data(), static_cast<UINT>(bytes.size()));
  try {
    return prop.Load(&file) != 0;
  } catch (int) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<BYTE> bytes(data, data + size);
  nx::txn::CTxnTag device;  // any record stands in for the server's device
  nx::txndrv::CTxnDeviceProp prop(&device, KeyPath());
  if (!Loads(prop, bytes)) return 0;
  CMemFile saved;
  if (prop.Save(&saved) == 0) std::abort();
  std::vector<BYTE> again = saved.Detach();
  nx::txndrv::CTxnDeviceProp reloaded(&device, KeyPath());
  if (!Loads(reloaded, again)) std::abort();
  if (reloaded.GetWaitTime() != prop.GetWaitTime()) std::abort();
  return 0;
}
