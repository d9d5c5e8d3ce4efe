// The global file (global buffers and function blocks): a file that loads saves again and
// loads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/files/memory_file.h"
#include "tools/txnedit/model/global_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<BYTE> input(data, data + size);
  CMemFile file;
  file.Attach(input.data(), static_cast<UINT>(input.size()));
  nx::txn::CTxnGlobalProfile profile;
  nx::txn::SlotBuffers buffers;
  if (!nx::txn::LoadGlobalFile(&file, profile, buffers) || size == 0) return 0;
  CMemFile saved;
  if (!nx::txn::SaveGlobalFile(&saved, profile, buffers)) __builtin_trap();
  std::vector<BYTE> bytes = saved.Detach();
  CMemFile again;
  again.Attach(bytes.data(), static_cast<UINT>(bytes.size()));
  nx::txn::CTxnGlobalProfile reloaded;
  nx::txn::SlotBuffers reloadedBuffers;
  if (!nx::txn::LoadGlobalFile(&again, reloaded, reloadedBuffers)) __builtin_trap();
  CMemFile second;
  if (!nx::txn::SaveGlobalFile(&second, reloaded, reloadedBuffers) || second.Detach() != bytes) __builtin_trap();
  return 0;
}
