// Bytes fed to the binary load of a channel's settings: a load that succeeds saves a stream
// that loads again and saves the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "drivers/ti505/hiunet/channel_prop.h"
#include "platform/files/memory_file.h"

namespace {

std::vector<BYTE> Saved(nx::ti505::CTiwayChannelProp& prop) {
  CMemFile file;
  if (prop.Save(&file) != 1) std::abort();
  return file.Detach();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<BYTE> bytes(data, data + size);
  CMemFile file;
  file.Attach(bytes.data(), static_cast<UINT>(bytes.size()));
  nx::ti505::CTiwayChannelProp prop(nullptr, nullptr);
  try {
    prop.Load(&file);
  } catch (int) {
    return 0;
  }
  std::vector<BYTE> saved = Saved(prop);
  CMemFile again;
  again.Attach(saved.data(), static_cast<UINT>(saved.size()));
  nx::ti505::CTiwayChannelProp reloaded(nullptr, nullptr);
  reloaded.Load(&again);
  if (Saved(reloaded) != saved || reloaded.IsDifferent(prop)) std::abort();
  return 0;
}
