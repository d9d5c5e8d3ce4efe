// Address texts, requested types and accesses and the models fed to the FX Net address check:
// a valid address has a canonical form that checks again to the same place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/mitsubishi/mel_fxnet_ser/addresses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  int type = static_cast<int>(data[0] % 34) - 1;
  int access = static_cast<int>(data[1] % 3) - 1;
  const int model = static_cast<int>(data[1] >> 2) % 8 - 1;
  std::u16string text;
  for (std::size_t i = 2; i < size; ++i) text += static_cast<char16_t>(data[i]);
  nx::mitsubishi::FxNetAddress address;
  if (nx::mitsubishi::CheckFxNetAddress(model, text, type, access, address) != nx::mitsubishi::kFxNetValid) return 0;
  int againType = type;
  int againAccess = access;
  nx::mitsubishi::FxNetAddress again;
  if (nx::mitsubishi::CheckFxNetAddress(model, nx::mitsubishi::FxNetCanonicalForm(address), againType, againAccess,
                                        again) != nx::mitsubishi::kFxNetValid ||
      again.device != address.device || again.number != address.number || again.mask != address.mask ||
      again.blockStart != address.blockStart || again.offset != address.offset ||
      again.bitOffset != address.bitOffset || againType != type) {
    std::abort();
  }
  return 0;
}
