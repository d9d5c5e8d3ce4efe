// Logix tag addresses as a user types them: the first byte picks the tag's data type, the
// second the device's default type and whether the rest is read as 8-bit or 16-bit characters.
// A valid address's normal form is valid again with the same type and the same request layout,
// and what the record says about its data agrees with itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/tags/logix_address.h"

using namespace nx::cipnet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int asked = static_cast<int>(data[0] % 36) - 1;
  const int deviceDefault = static_cast<int>(data[1] % 14) - 1;
  std::u16string text;
  if (data[1] & 0x80) {
    for (std::size_t i = 2; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  } else {
    text.assign(data + 2, data + size);
  }

  int type = asked;
  LogixTagAddress address;
  if (ParseLogixTagAddress(text, type, deviceDefault, address) != 0) return 0;
  if (address.text.empty() || address.text.size() > kMaxAddressLength) __builtin_trap();
  if (address.statisticId == 0) {
    if (address.path.empty() || address.path[0] != 0x91 || address.path.size() > 2 * kMaxAddressLength + 4) {
      __builtin_trap();
    }
    // Word 0 of a BOOL array has no element segment: its place is the end of the path.
    if (address.lastElementOffset > static_cast<std::int32_t>(address.path.size())) __builtin_trap();
    if (address.bitMask == 0 || address.programName.size() > 40) __builtin_trap();
    if (address.elementCount != address.rows * address.columns || address.elementCount > 65536) __builtin_trap();
    if (type == DATATYPE_BOOLEAN_ARRAY && address.bitNumber % 32 != 0) __builtin_trap();
    if (type == DATATYPE_STRING && (address.stringLength == 0 || address.dataSize < 32)) __builtin_trap();
  }

  int again = asked;
  LogixTagAddress normal;
  if (ParseLogixTagAddress(address.text, again, deviceDefault, normal) != 0) __builtin_trap();
  if (again != type || normal.text != address.text || normal.path.size() != address.path.size() ||
      normal.lastElementIndex != address.lastElementIndex || normal.dataSize != address.dataSize ||
      normal.bitMask != address.bitMask) {
    __builtin_trap();
  }
  return 0;
}
