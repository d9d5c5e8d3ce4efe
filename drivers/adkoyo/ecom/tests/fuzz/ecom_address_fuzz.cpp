// Address texts on every model with every data type: a valid address checks again from its own
// canonical text to the same text, type and protocol fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/adkoyo/ecom/addresses.h"
#include "drivers/adkoyo/ecom/models.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int model = data[0] % (nx::ecom::kModelCount + 1) - 1;
  const int type = static_cast<int>(data[1] % 34) - 1;
  std::u16string text;
  for (std::size_t i = 2; i < size; ++i) text += static_cast<char16_t>(data[i]);
  int resolved = type;
  nx::ecom::EcomAddress address;
  if (nx::ecom::CheckAddress(model, text, resolved, address) != 0) return 0;
  int again = resolved;
  nx::ecom::EcomAddress second;
  if (nx::ecom::CheckAddress(model, address.canonical, again, second) != 0 || again != resolved ||
      second.canonical != address.canonical || second.baseWord != address.baseWord ||
      second.byteCount != address.byteCount || second.mask != address.mask) {
    std::abort();
  }
  return 0;
}
