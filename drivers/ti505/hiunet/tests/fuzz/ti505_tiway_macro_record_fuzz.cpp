// Bytes fed to the load of a channel's macro lists (the first byte picks the lists' version):
// a load that succeeds saves lists that load again to the same lists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "drivers/ti505/hiunet/macro_records.h"
#include "platform/files/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const WORD version = data[0] & 1;
  std::vector<BYTE> bytes(data + 1, data + size);
  CMemFile file;
  file.Attach(bytes.data(), static_cast<UINT>(bytes.size()));
  nx::ti505::TiwayMacroLists lists;
  try {
    nx::ti505::ReadTiwayMacroLists(&file, version, lists);
  } catch (int) {
    return 0;
  }
  CMemFile saved;
  nx::ti505::WriteTiwayMacroLists(&saved, lists);
  saved.SeekToBegin();
  nx::ti505::TiwayMacroLists again;
  nx::ti505::ReadTiwayMacroLists(&saved, nx::ti505::kTiwayMacroListVersion, again);
  if (!nx::ti505::SameMacroLists(again, lists)) std::abort();
  return 0;
}
