#include "drivers/ge/drv_ge_ccm/values.h"

#include <string>

#include "drivers/ge/drv_ge_ccm/models.h"
#include "drivers/ge/drv_ge_ccm/tag_fields.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/text/ansi.h"

namespace nx::ge::ccm {
namespace {

constexpr kit::WordOrder kLowByteFirst{.highByteFirst = false, .lowWordFirst = true};

}  // namespace

bool DecodeCcmValue(CScanTag& record, std::span<const std::uint8_t> data) {
  if (data.empty()) return false;
  if (CcmFieldsOf(record).memoryType == kCcmRString) {
    std::string text(data.begin(), data.end());
    text.resize(std::min(text.size(), text.find('\0')));
    record.value.Clear();
    record.value.SetString(text::AnsiToUtf16(text).c_str());
    return true;
  }
  switch (record.dataType) {
    case DATATYPE_BOOLEAN: {
      const unsigned word = data.size() >= 2 && record.dataSize >= 2 ? data[0] | data[1] << 8 : data[0];
      record.value.SetBool((word & record.bitMask) != 0);
      return true;
    }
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

}  // namespace nx::ge::ccm
