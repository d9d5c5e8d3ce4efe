/*
 * Sets tag values from the bytes of replies. DecodeFromBlock serves scalar members of a block and
 * picks the decoder by type and area; strings held in a block go on to DecodeString, which also
 * takes the data of a string read alone. DecodeArrayData fills an array from its own reply. Byte
 * order, masks and string order come from the fields stored with the tag.
 */
#include "drivers/modbus/drv_modbus_ascii/decode.h"

#include <algorithm>

#include "drivers/kit/values/register_values.h"
#include "drivers/modbus/drv_modbus_ascii/tag_layout.h"
#include "drivers/protocols/common/register_text.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus_ascii {
namespace {

// The member's bytes in its block: its value's bytes, or the byte that holds its coil.
std::span<const BYTE> MemberBytes(CScanTag& member) {
  const auto* data = static_cast<const BYTE*>(FwGetTagData(&member));
  if (data == nullptr) return {};
  // A negative dataSize counts as 0 instead of turning into a huge size, and the empty span makes
  // DecodeFromBlock return false.
  const std::size_t size = member.flags.bitAddressed ? 1 : static_cast<std::size_t>(std::max(member.dataSize, 0));
  return {data, size};
}

}  // namespace

bool DecodeFromBlock(CScanTag& member) {
  if (member.flags.isArray) return false;
  const std::span<const BYTE> bytes = MemberBytes(member);
  if (bytes.empty()) return false;
  const AsciiTagFields& f = FieldsOf(member);
  const auto type = static_cast<DATATYPE>(member.dataType);
  if (type == DATATYPE_STRING) {
    DecodeString(member, bytes);
    return true;
  }
  // The offset counts coils, and its remainder picks the bit in the byte: offset 13 tests bit 5,
  // mask 0x20. Register bits use the stored mask instead.
  if (type == DATATYPE_BOOLEAN && area::IsCoil(f.area)) {
    return nx::kit::DecodeCoil(bytes, static_cast<std::uint8_t>(1u << (member.offset % 8)), member.value);
  }
  if (type == DATATYPE_BOOLEAN) return nx::kit::DecodeRegisterBit(bytes, f.mask, OrderOf(f), member.value);
  if ((f.options & option::kCoilGroup) != 0) {
    return nx::kit::DecodeCoilGroup(bytes, f.groupShift, f.groupBits, member.value);
  }
  return nx::kit::DecodeRegisterValue(type, bytes, OrderOf(f), member.value);
}

void DecodeString(CScanTag& record, std::span<const BYTE> data) {
  const AsciiTagFields& f = FieldsOf(record);
  record.value.SetStringA(nx::protocols::TextFromRegisters(data, f.stringLength, f.lowFirstString != 0).c_str());
}

bool DecodeArrayData(CScanTag& record, std::span<const BYTE> data) {
  auto* elements = static_cast<BYTE*>(FwGetTagData(&record));
  if (elements == nullptr) return false;
  const DATATYPE base = ScalarType(record.dataType);
  const std::size_t count = std::size_t{record.arrayRows} * record.arrayColumns;
  // The elements go straight into the tag's own data buffer, whose size is passed along as the
  // limit.
  return nx::kit::DecodeArray(base, data, OrderOf(FieldsOf(record)), count, {elements, record.value.GetDataSize()});
}

}  // namespace nx::modbus_ascii
