// Tag addresses and received values: the first byte picks the data type, the rest is read
// as an address (UTF-16 from pairs of bytes), as a received CF_TEXT block and as its value.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/values/datatype.h"
#include "drivers/clients/ddelink/addresses.h"
#include "drivers/clients/ddelink/value_text.h"
#include "drivers/vallib_3/variant_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int type = static_cast<int>(data[0] % 14) - 1;  // DATATYPE_DEFAULT to DATATYPE_DATE
  ++data;
  --size;
  std::u16string address;
  for (std::size_t i = 0; i + 1 < size; i += 2) address.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  int addressType = type;
  const nx::ddelink::ParsedAddress parsed = nx::ddelink::ParseDdeAddress(address, addressType);
  if (parsed.code == 0 && !parsed.special) {
    int again = addressType;
    (void)nx::ddelink::ParseDdeAddress(parsed.Normal(), again);
  }
  if (const auto text = nx::ddelink::ReceivedText(data, size)) {
    CVariantValue value;
    nx::ddelink::TextToValue(*text, type, value);
    (void)nx::ddelink::ValueToWriteText(value);
  }
  return 0;
}
