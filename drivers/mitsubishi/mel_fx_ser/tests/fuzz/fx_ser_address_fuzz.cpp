// Address texts, requested types, access and models fed to the FX programming port's address
// check: a valid address has a canonical form that checks again to the same place in memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/mitsubishi/mel_fx_ser/addresses.h"
#include "drivers/mitsubishi/mel_fx_ser/models.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::mitsubishi::fx_ser;
  if (size < 2) return 0;
  int type = static_cast<int>(data[0] % 14) - 1;
  int access = static_cast<int>(data[1] % 3) - 1;
  const auto controller = FxControllerOf(data[1] / 3 % kModelCount);
  std::u16string text;
  for (std::size_t i = 2; i < size; ++i) text += static_cast<char16_t>(data[i]);
  FxAddress address;
  if (CheckFxAddress(*controller, text, type, access, address) != 0) return 0;
  int againType = type;
  int againAccess = access;
  FxAddress again;
  if (CheckFxAddress(*controller, FxCanonicalForm(address), againType, againAccess, again) != 0 ||
      again.device != address.device || again.number != address.number || again.bitMask != address.bitMask ||
      again.blockStart != address.blockStart || again.offset != address.offset ||
      again.byteAddress != address.byteAddress || again.forceAddress != address.forceAddress ||
      again.length != address.length || againType != type) {
    std::abort();
  }
  return 0;
}
