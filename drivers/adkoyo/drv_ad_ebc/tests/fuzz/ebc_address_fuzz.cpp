// Tag addresses of every model and data type as a user or a project file gives them, and address
// table rows: a valid address checks again from its canonical text to the same text and type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/adkoyo/drv_ad_ebc/address_table.h"
#include "drivers/adkoyo/drv_ad_ebc/addresses.h"
#include "drivers/adkoyo/drv_ad_ebc/models.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int model = data[0] % nx::ebc::kModelCount;
  const int type = static_cast<int>(data[1] % 26) - 1;
  std::u16string text;
  for (std::size_t i = 2; i < size; ++i) text += static_cast<char16_t>(data[i]);
  nx::ebc::ParseAddressTable(text);
  int typeOut = type;
  int access = -1;
  nx::ebc::EbcAddress address;
  if (nx::ebc::CheckAddress(model, text, typeOut, access, address) != 0) return 0;
  if (address.row->category == nx::ebc::Category::Status) return 0;  // kept as entered
  int again = typeOut;
  int accessAgain = access;
  nx::ebc::EbcAddress second;
  if (nx::ebc::CheckAddress(model, address.canonical, again, accessAgain, second) != 0 ||
      second.canonical != address.canonical || again != typeOut || second.row != address.row) {
    std::abort();
  }
  return 0;
}
