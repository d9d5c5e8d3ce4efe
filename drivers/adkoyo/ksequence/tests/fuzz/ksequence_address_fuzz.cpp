// The address check of every model on arbitrary text: the first byte chooses the model and the
// data type, the rest is the address (as UTF-16 code units, two bytes each). A valid address
// must fit the block and array limits, and its canonical form must check to itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/adkoyo/ksequence/addresses.h"
#include "drivers/adkoyo/ksequence/models.h"
#include "drivers/vallib_3/driver_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t choice = data[0];
  const int model = choice % nx::ksequence::kModelCount;
  int type = static_cast<int>(choice >> 4) - 1;
  std::u16string text;
  for (std::size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  nx::ksequence::KSequenceAddress address;
  if (nx::ksequence::CheckAddress(model, text, type, address) != kAddressValid) return 0;
  if (address.words == 0 || address.words > nx::ksequence::kMaxArrayWords) __builtin_trap();
  if (address.typeIndex != nx::ksequence::kVMemoryType && address.mask == 0) __builtin_trap();
  int again = type;
  nx::ksequence::KSequenceAddress canonical;
  if (nx::ksequence::CheckAddress(model, address.canonical, again, canonical) != kAddressValid ||
      canonical.canonical != address.canonical || again != type)
    __builtin_trap();
  return 0;
}
