/*
 * Turns bytes received from a device into tag values along two paths. Data for a block is stored
 * in the record's own buffer, as whole bytes or as bits, and ModbusDecodeTagValue then cuts a
 * member's share out of that buffer and decodes it by data type. Array elements and "H"/"L"
 * strings are decoded straight from the answer instead. A member therefore shows what the last
 * copy left in the block, so the copy has to come before the decoding. Area code, options and
 * offsets come from the tag's ModbusTagFields.
 */
#include "drivers/modbus/drv_modbus_rtu/decode.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "drivers/kit/blocks/tag_data_store.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/modbus/drv_modbus_rtu/requests.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus_rtu {
namespace {

using nx::kit::DecodeCoil;
using nx::kit::DecodeCoilGroup;
using nx::kit::DecodeRegisterBit;
using nx::kit::DecodeRegisterValue;

constexpr std::size_t kPacketStringChars = 8;
constexpr std::size_t kString16Chars = 16;

// 8-bit text up to its first zero byte, at most `limit` characters.
std::string TextOf(std::span<const BYTE> bytes, std::size_t limit) {
  const std::size_t size = std::min(bytes.size(), limit);
  const auto end = std::find(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size), BYTE{0});
  return std::string(bytes.begin(), end);
}

// The member's own bytes in its block: from its place, as many as it takes (packets: from its
// word offset on).
std::span<const BYTE> MemberBytes(CScanTag& member) {
  const auto* data = static_cast<const BYTE*>(FwGetTagData(&member));
  // The empty span is how missing data is reported: ModbusDecodeTagValue turns it into false.
  if (data == nullptr || member.dataSize <= 0) return {};
  const ModbusTagFields& f = TagFields(member);
  if (member.flags.bitAddressed) return {data, 1};
  std::span<const BYTE> bytes(data, static_cast<std::size_t>(member.dataSize));
  if (area::IsOmniPacket(static_cast<std::uint8_t>(f.areaCode))) {
    // The offset counts 16-bit words: omniOffset 3 skips 6 bytes. An offset at or past the end
    // gives an empty span, since subspan must not start beyond the data.
    const std::size_t skip = 2 * static_cast<std::size_t>(f.omniOffset);
    return skip < bytes.size() ? bytes.subspan(skip) : std::span<const BYTE>{};
  }
  return bytes;
}

bool DecodeString(CScanTag& member, std::span<const BYTE> bytes) {
  const auto code = static_cast<std::uint8_t>(TagFields(member).areaCode);
  std::size_t chars = 0;
  if (code == area::kOmniString8 || area::IsOmniPacket(code)) chars = kPacketStringChars;
  if (code == area::kOmniString16) chars = kString16Chars;
  member.value.SetStringA(TextOf(bytes, chars).c_str());
  return true;
}

}  // namespace

bool ModbusDecodeTagValue(CScanTag& member) {
  const ModbusTagFields& f = TagFields(member);
  // Tested before the data is looked up, so a write-only member succeeds even when its block holds
  // nothing.
  if ((f.options & option::kWriteOnly) != 0) return true;
  if (member.flags.isArray) return false;
  const std::span<const BYTE> bytes = MemberBytes(member);
  if (bytes.empty()) return false;
  const auto type = static_cast<DATATYPE>(member.dataType);
  switch (type) {
    case DATATYPE_STRING:
      return DecodeString(member, bytes);
    case DATATYPE_BOOLEAN:
      if (area::IsCoil(static_cast<std::uint8_t>(f.areaCode))) {
        return DecodeCoil(bytes, static_cast<std::uint8_t>(member.subAddress), member.value);
      }
      return DecodeRegisterBit(bytes, static_cast<std::uint16_t>(member.subAddress), DataOrder(f), member.value);
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      if ((f.options & option::kCoilGroup) != 0) {
        // The span is cut to what is there, because first() must not ask for more bytes than the
        // span has.
        return DecodeCoilGroup(bytes.first(std::min<std::size_t>(bytes.size(), 4)), f.bitShift, f.groupBits,
                               member.value);
      }
      return DecodeRegisterValue(type, bytes, DataOrder(f), member.value);
    default:
      return DecodeRegisterValue(type, bytes, DataOrder(f), member.value);
  }
}

bool CopyToTagData(CScanTag& record, std::span<const BYTE> data) { return nx::kit::StoreTagBytes(record, data); }

bool CopyBitsToTagData(CScanTag& record, std::span<const BYTE> data) {
  const ModbusTagFields& f = TagFields(record);
  // Only the position within a byte is passed on: bitStart 13 gives 5. A negative bitCount becomes
  // 0 rather than a huge unsigned count.
  return nx::kit::StoreTagBits(record, data, static_cast<std::size_t>(f.bitStart) % 8,
                               static_cast<std::size_t>(std::max(f.bitCount, 0)));
}

bool DecodeArrayData(CScanTag& record, std::span<const BYTE> data) {
  auto* elements = static_cast<BYTE*>(FwGetTagData(&record));
  if (elements == nullptr) return false;
  const DATATYPE base = nx::kit::ElementType(record);
  // Widened before the multiplication, so that rows times columns is not computed in a narrower
  // type.
  const std::size_t count = std::size_t{record.arrayRows} * record.arrayColumns;
  return nx::kit::DecodeArray(base, data, DataOrder(TagFields(record)), count, {elements, record.value.GetDataSize()});
}

void DecodeStringData(CScanTag& record, std::span<const BYTE> data) {
  std::vector<BYTE> bytes(data.begin(), data.end());
  if (TagFields(record).stringType == static_cast<std::int32_t>(StringType::LowFirst)) {
    // The swap comes before the search for the zero byte, which would otherwise cut at the wrong
    // place: "BA", 0, "C" becomes "ABC", 0. An odd last byte stays where it is.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  }
  record.value.SetStringA(TextOf(bytes, static_cast<std::size_t>(std::max(record.dataSize, 0))).c_str());
}

}  // namespace nx::modbus_rtu
