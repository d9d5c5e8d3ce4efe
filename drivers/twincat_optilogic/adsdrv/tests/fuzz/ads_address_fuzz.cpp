// Address texts of any characters through the address check with any data type: no crash,
// and a valid address always has a symbol name within the limit and a positive size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/twincat_optilogic/adsdrv/tags/addresses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::adsdrv;
  if (size < 2) return 0;
  const int dataType = static_cast<int>(data[0] % 34) - 1;
  const int model = data[1] & 1;
  std::u16string text;
  for (std::size_t i = 2; i < size; ++i) text += static_cast<char16_t>(data[i]);
  const AddressCheck check = CheckAddress(text, model, dataType, DATATYPE_WORD);
  if (check.code != 0) return 0;
  if (check.scan.symbolName.size() > kMaxAddressCharacters || check.dataSize <= 0) std::abort();
  if (check.scan.bitNumber >= 0 || check.scan.braceRead) std::abort();
  return 0;
}
