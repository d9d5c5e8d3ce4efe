// Address texts checked for every model of the three FINS drivers with a type, an access and a
// request size the input chooses: no crash, and every valid address's canonical form checks
// again to the same canonical form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/omron_toyopuc_toshiba/common/fins/fins_address.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::omron;
  if (size < 4) return 0;
  const FinsDialect* dialects[] = {&kEthernetDialect, &kSerialDialect, &kToolbusDialect};
  const FinsDialect& dialect = *dialects[data[0] % 3];
  const int model = data[1] % 13;
  const int type = static_cast<int>(data[2] % 34) - 1;
  const int access = static_cast<int>(data[3] % 3) - 1;
  const std::uint32_t requestSize = 32u << (data[0] / 3 % 7);
  std::u16string text;
  for (std::size_t i = 4; i < size; ++i) text += static_cast<char16_t>(data[i]);
  int chosenType = type;
  int chosenAccess = access;
  FinsAddress address;
  if (CheckFinsAddress(dialect, model, text, chosenType, chosenAccess, requestSize, address) != kFinsValid) return 0;
  const std::u16string canonical = FinsCanonicalForm(address);
  int againType = chosenType;
  int againAccess = access;
  FinsAddress again;
  if (CheckFinsAddress(dialect, model, canonical, againType, againAccess, requestSize, again) != kFinsValid)
    std::abort();
  if (FinsCanonicalForm(again) != canonical) std::abort();
  return 0;
}
