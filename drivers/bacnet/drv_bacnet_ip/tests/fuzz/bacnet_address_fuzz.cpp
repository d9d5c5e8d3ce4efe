// The tag address parser and its validation over any text, with any data type and access: an
// address that is valid is valid again in its normal form, which is its own normal form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/bacnet/drv_bacnet_ip/addresses.h"

using namespace nx::bacnet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::int32_t type = static_cast<std::int8_t>(data[0]) % 14;
  const std::int32_t access = static_cast<std::int8_t>(data[1]) % 2;
  std::u16string text;
  for (std::size_t i = 2; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  std::int32_t typeOut = type;
  std::int32_t accessOut = access;
  if (CheckAddress(text, typeOut, accessOut) != AddressResult::Valid) return 0;
  std::u16string again = text;
  std::int32_t typeAgain = typeOut;
  std::int32_t accessAgain = accessOut;
  if (CheckAddress(again, typeAgain, accessAgain) != AddressResult::Valid || again != text || typeAgain != typeOut) {
    std::abort();
  }
  return 0;
}
