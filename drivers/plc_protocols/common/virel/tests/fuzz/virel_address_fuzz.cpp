// The address check of every model on arbitrary text: the first byte chooses the model, the
// data type, the access and the block sizes, the rest is the address (UTF-16 code units, two
// bytes each). A valid address checks again from its canonical text to the same place, type
// and access, and its tag is placed in a block that holds it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/plc_protocols/common/virel/addresses.h"
#include "drivers/plc_protocols/common/virel/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t choice = data[0];
  const std::uint8_t more = data[1];
  const auto model = static_cast<nx::virel::Model>(choice & 0x03);
  const int dataType = static_cast<int>((choice >> 2) % 14) - 1 + ((more & 0x80) != 0 ? 20 : 0);
  const int access = static_cast<int>(more & 0x03) % 3 - 1;
  const nx::virel::BlockSizes sizes{(more & 0x04) != 0 ? 8u : 1024u, (more & 0x08) != 0 ? 8u : 256u,
                                    (more & 0x10) != 0 ? 1u : 120u};
  std::u16string text;
  for (std::size_t i = 2; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  const nx::virel::AddressCheck check = nx::virel::CheckVirelAddress(text, model, sizes, dataType, access);
  if (check.code != 0) return 0;
  const nx::virel::AddressCheck again =
      nx::virel::CheckVirelAddress(check.canonical, model, sizes, check.dataType, check.access);
  if (again.code != 0 || again.address.modbus != check.address.modbus || again.address.row != check.address.row ||
      again.dataType != check.dataType || again.access != check.access || again.canonical != check.canonical) {
    std::abort();
  }
  CScanTag record;
  record.dataType = static_cast<DATATYPE>(check.dataType);
  nx::virel::PlaceVirelTag(check, (more & 0x20) != 0, 1, 3, record);
  if (record.flags.blockable && (record.offset < 0 || record.dataSize <= 0)) std::abort();
  return 0;
}
