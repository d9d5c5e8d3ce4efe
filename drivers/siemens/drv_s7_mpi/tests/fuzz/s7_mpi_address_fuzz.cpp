// Address texts as a user types them: the first byte picks the tag's data type, the second the
// access asked for and whether the rest is read as 8-bit or 16-bit characters. A valid address's
// normal form is valid again with the same outcome, and its sizes agree with its type.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/values/datatype.h"
#include "drivers/siemens/drv_s7_mpi/addresses.h"
#include "drivers/vallib_3/driver_hooks.h"

using namespace nx::s7mpi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int type = static_cast<int>(data[0] % 34) - 1;
  const int access = static_cast<int>(data[1] % 3) - 1;
  std::u16string text;
  if (data[1] & 0x80) {
    for (std::size_t i = 2; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  } else {
    text.assign(data + 2, data + size);
  }

  int resolved = type;
  int granted = access;
  MpiAddress address;
  if (CheckAddress(text, resolved, granted, address) != kAddressValid) return 0;
  if (address.dataSize == 0 || (address.IsArray() && address.dataSize > kMaxArrayBytes)) __builtin_trap();
  if (address.type != resolved || (address.IsArray() != (resolved >= DATATYPE_STRING_ARRAY))) __builtin_trap();
  if (resolved == DATATYPE_BOOLEAN && (address.bit < 0 || address.bit > 7)) __builtin_trap();
  if (granted != kAccessReadOnly && granted != kAccessReadWrite) __builtin_trap();

  int again = type;
  int grantedAgain = access;
  MpiAddress second;
  if (CheckAddress(address.normal, again, grantedAgain, second) != kAddressValid || again != resolved ||
      second.normal != address.normal || second.dataSize != address.dataSize || second.offset != address.offset ||
      second.format != address.format) {
    __builtin_trap();
  }
  return 0;
}
