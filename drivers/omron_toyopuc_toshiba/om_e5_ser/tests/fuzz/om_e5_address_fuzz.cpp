// Address texts, requested types and access fed to the E5 address check on each model (and one
// outside the list): a valid address's upper-case mnemonic checks again to the same parameter.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/omron_toyopuc_toshiba/om_e5_ser/addresses.h"
#include "drivers/vallib_3/driver_hooks.h"

using namespace nx::omron::e5ser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  int type = static_cast<int>(data[0] % 34) - 1;
  int access = static_cast<int>(data[1] % 3) - 1;
  const int model = (data[1] >> 2) % (kModelCount + 1);
  std::u16string text;
  for (std::size_t i = 2; i < size; ++i) text += static_cast<char16_t>(data[i]);
  const E5Parameter* parameter = nullptr;
  if (ValidateE5Address(model, text, type, access, parameter) != kAddressValid) return 0;
  int againType = type;
  int againAccess = access;
  const E5Parameter* again = nullptr;
  if (ValidateE5Address(model, parameter->mnemonic, againType, againAccess, again) != kAddressValid ||
      again != parameter || againType != type || againAccess != access || parameter->model != model)
    std::abort();
  return 0;
}
