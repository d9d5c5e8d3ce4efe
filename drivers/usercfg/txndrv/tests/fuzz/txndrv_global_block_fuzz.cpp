// The global data block reader on any bytes: it must neither crash nor read out of bounds, and
// a block it accepts must save and read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "drivers/usercfg/txndrv/global_data.h"
#include "platform/files/memory_file.h"

namespace {

std::vector<BYTE> Saved(nx::txndrv::TxnGlobalData& data) {
  CMemFile file;
  if (!data.SaveBlock(&file)) std::abort();
  return file.Detach();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<BYTE> bytes(data, data + size);
  CMemFile input;
  input.Attach(bytes.data(), static_cast<UINT>(bytes.size()));
  nx::txndrv::TxnGlobalData global;
  if (!global.LoadBlock(&input)) return 0;
  const std::vector<BYTE> first = Saved(global);
  std::vector<BYTE> copy = first;
  CMemFile again;
  again.Attach(copy.data(), static_cast<UINT>(copy.size()));
  nx::txndrv::TxnGlobalData reloaded;
  if (!reloaded.LoadOrSaveForProject(true, &again)) std::abort();
  if (Saved(reloaded) != first) std::abort();
  return 0;
}
