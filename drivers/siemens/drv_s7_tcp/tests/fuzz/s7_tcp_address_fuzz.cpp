// S7 addresses as a user types them: the first byte picks the device's model and the tag's
// data type, the second the access asked for and whether the rest is read as 8-bit or 16-bit
// characters. A valid address's normal form is valid again with the same outcome, its sizes
// agree with its type, and its place in a read block lies inside the block.
#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/siemens/drv_s7_tcp/addresses.h"
#include "drivers/siemens/drv_s7_tcp/tag_fields.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"

using namespace nx::s7tcp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int model = static_cast<int>(data[0] % 6) - 1;
  const int type = static_cast<int>(data[0] / 6 % 34) - 1;
  const int access = static_cast<int>(data[1] % 3) - 1;
  const std::uint32_t blockSize = data[2] == 255 ? 100000u : data[2];
  std::u16string text;
  if (data[1] & 0x80) {
    for (std::size_t i = 3; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  } else {
    text.assign(data + 3, data + size);
  }

  S7Address address;
  if (ParseS7Address(text, model, blockSize, type, access, address) != kAddressValid) return 0;
  if (address.blockSize == 0 || address.blockSize > kScanBlockBytes) __builtin_trap();
  if (address.dataSize == 0 || address.dataSize > 218) __builtin_trap();
  if (address.IsArray() &&
      address.dataSize != address.rows * address.columns * GetDataTypeSize(static_cast<DATATYPE>(address.type - 20))) {
    __builtin_trap();
  }
  if (address.type == DATATYPE_BOOLEAN && (address.bit < 0 || address.bit > 15)) __builtin_trap();
  if (address.access != kAccessReadOnly && address.access != kAccessReadWrite) __builtin_trap();

  S7Address again;
  const std::u16string normal = NormalAddressText(text);
  if (ParseS7Address(normal, model, blockSize, type, access, again) != kAddressValid) __builtin_trap();
  if (again.type != address.type || again.position != address.position || again.dataSize != address.dataSize ||
      again.bitMask != address.bitMask || again.row != address.row) {
    __builtin_trap();
  }

  CScanTag record;
  PlaceTag(record, address, 7);
  if (record.flags.blockable &&
      !nx::kit::FitsInBlock(record.offset, record.dataSize, static_cast<std::uint32_t>(address.blockSize))) {
    __builtin_trap();
  }
  return 0;
}
