// Address texts, requested types and access fed to the Host Link address check on each model: a
// valid address has a normal form that checks again to the same address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/addresses.h"
#include "drivers/vallib_3/driver_hooks.h"

using namespace nx::omron::hostlink;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  int type = static_cast<int>(data[0] % 34) - 1;
  int access = static_cast<int>(data[1] % 3) - 1;
  const auto model = static_cast<Model>((data[1] >> 2) % kModelCount);
  std::u16string text;
  for (std::size_t i = 2; i < size; ++i) text += static_cast<char16_t>(data[i]);
  HostLinkAddress address;
  if (CheckHostLinkAddress(text, model, type, access, address) != kAddressValid) return 0;
  int againType = type;
  int againAccess = access;
  HostLinkAddress again;
  if (CheckHostLinkAddress(HostLinkNormalForm(address), model, againType, againAccess, again) != kAddressValid ||
      again.word != address.word || again.bit != address.bit || again.mask != address.mask ||
      again.areaCode != address.areaCode || again.arrayBytes != address.arrayBytes || again.order != address.order ||
      againType != type || againAccess != access)
    std::abort();
  return 0;
}
