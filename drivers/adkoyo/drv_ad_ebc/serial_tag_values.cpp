/*
 * Converts between the raw bytes of a serial port and the values of its tags. DataOutBytes turns a
 * pending write value into at most 127 bytes, and SetDataInValue turns received bytes into the
 * tag's value. DataInLimit sizes the array that SetDataInValue fills, so both follow the same rows
 * and columns.
 */
#include "drivers/adkoyo/drv_ad_ebc/serial_tag_values.h"

#include <algorithm>
#include <string>

#include "common/values/datatype.h"
#include "drivers/adkoyo/drv_ad_ebc/serial_port.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::ebc {

std::size_t DataInLimit(const CScanTag& record) {
  if (!record.flags.isArray) return kDataInBytes;
  // A dimension of 0 counts as 1, so 5 rows and 0 columns give 5 bytes, not none.
  const std::size_t rows = std::max<std::size_t>(record.arrayRows, 1);
  return std::min(rows * std::max<std::size_t>(record.arrayColumns, 1), kDataInBytes);
}

std::vector<std::uint8_t> DataOutBytes(const CScanTag& record) {
  // The value is reached through a non-const reference, but this function only reads its pointer
  // and size.
  auto& value = const_cast<CVariantValue&>(record.writeValue);
  const void* data = value.GetDataPtr();
  // A value without data becomes an empty list, which SerialDataOutData would encode as a count of
  // zero.
  if (data == nullptr) return {};
  if (kit::ScalarType(record.dataType) == DATATYPE_STRING) {
    std::vector<std::uint8_t> bytes;
    for (const auto* c = static_cast<const WCHAR*>(data); *c != 0 && bytes.size() < kDataInBytes; ++c) {
      // Only the low byte of each character is kept: U+20AC is sent as AC. The text ends at its
      // first zero character, so a String cannot send a zero byte.
      bytes.push_back(static_cast<std::uint8_t>(*c));
    }
    return bytes;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return {bytes, bytes + std::min(value.GetDataSize(), kDataInBytes)};
}

void SetDataInValue(CScanTag& record, std::span<const std::uint8_t> bytes) {
  if (kit::ScalarType(record.dataType) == DATATYPE_STRING) {
    // Without a zero the search ends at the end of the bytes, and all of them become text.
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    const std::string text(bytes.begin(), end);
    record.value.Clear();
    record.value.SetStringA(text.c_str());
    return;
  }
  std::vector<std::uint8_t> elements(DataInLimit(record));
  // Bytes beyond the array's size are dropped.
  std::copy_n(bytes.begin(), std::min(bytes.size(), elements.size()), elements.begin());
  record.value.Clear();
  if (kit::ScalarType(record.dataType) == DATATYPE_CHAR) {
    record.value.SetChar(0);
  } else {
    record.value.SetByte(0);
  }
  record.value.CreateArray(record.arrayRows, record.arrayColumns, elements.data());
}

}  // namespace nx::ebc
