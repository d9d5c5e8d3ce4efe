/*
 * Decodes returned bytes into the record's value, with the record's type, bit mask and byte order
 * deciding how.
 */
#include "drivers/ge/common/serial/serial_values.h"

#include <algorithm>
#include <string>
#include <utility>

#include "drivers/ge/common/serial/tag_fields.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/text/ansi.h"

namespace nx::ge {
namespace {

constexpr kit::WordOrder kLowByteFirst{.highByteFirst = false, .lowWordFirst = true};

}  // namespace

bool DecodeGeSerialValue(CScanTag& record, std::span<const std::uint8_t> data) {
  // The one-byte cases below read data[0] without a further check.
  if (data.empty()) return false;
  switch (record.dataType) {
    case DATATYPE_BOOLEAN:
      record.value.SetBool((data[0] & record.bitMask) != 0);
      return true;
    case DATATYPE_CHAR:
      record.value.SetChar(static_cast<std::int8_t>(data[0]));
      return true;
    case DATATYPE_BYTE:
      record.value.SetByte(data[0]);
      return true;
    default:
      return kit::DecodeRegisterValue(record.dataType, data, kLowByteFirst, record.value);
  }
}

void DecodeGeSerialString(CScanTag& record, std::span<const std::uint8_t> data) {
  // Takes no more than the record's data size, even when more bytes came back.
  std::string bytes(data.begin(), data.begin() + std::min<std::ptrdiff_t>(std::max(0, record.dataSize), data.size()));
  if (FieldsOf(record).highByteFirst) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  }
  // The cut must follow the swap: A B C 0 held high byte first arrives as B A 0 C, and cutting
  // first would lose the C. Without a 0, find gives npos and the whole text stays.
  bytes.resize(std::min(bytes.size(), bytes.find('\0')));
  const std::u16string text = text::AnsiToUtf16(bytes);
  record.value.Clear();
  record.value.SetString(text.c_str());
}

}  // namespace nx::ge
