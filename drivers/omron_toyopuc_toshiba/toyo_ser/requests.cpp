/*
 * Converts between scan records and the words of the protocol: BlockReadOf gives the extent to ask
 * for, WriteCommandOf encodes a value to send, and StoreRead takes the words that come back. For a
 * block record StoreRead just fills the block's data; the members get their values afterwards
 * through DecodeFromBlock, so the data has to be stored first. Tags read alone and members of a
 * block both end in DecodeValue, which expects the low byte first.
 */
#include "drivers/omron_toyopuc_toshiba/toyo_ser/requests.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "drivers/kit/values/register_values.h"
#include "drivers/omron_toyopuc_toshiba/toyo_ser/tag_fields.h"
#include "drivers/protocols/toyopuc/ascii_frames.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::toyopuc::serial {
namespace {

constexpr std::size_t kWordBytes = 2;
constexpr protocols::WordOrder kWordOrder{.highByteFirst = false, .lowWordFirst = true};

std::size_t SizeOf(const CScanTag& record) { return static_cast<std::size_t>(std::max(0, record.dataSize)); }

bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> data) {
  const SerialTagFields& fields = FieldsOf(record);
  // Two bytes are needed even for a Boolean or a byte, as both are taken out of their whole word.
  if (data.size() < kWordBytes) return false;
  switch (record.dataType) {
    case DATATYPE_BOOLEAN:
      record.value.SetBool(((data[0] | data[1] << 8) & record.bitMask) != 0);
      return true;
    case DATATYPE_BYTE:
      record.value.SetByte(data[fields.half == ByteHalf::High ? 1 : 0]);
      return true;
    default:
      return kit::DecodeRegisterValue(record.dataType, data, kWordOrder, record.value);
  }
}

}  // namespace

BlockReadExtent BlockReadOf(const CScanTag& record) {
  const SerialTagFields& fields = FieldsOf(record);
  // Rounds an odd size up, so 3 bytes ask for 2 words; a size of 0 gives 0 here and is raised to 1
  // below.
  const auto words = static_cast<std::uint16_t>((SizeOf(record) + 1) / kWordBytes);
  // The low half of a block's key is its window's first word, and the offset is in bytes: key
  // 0x0030 with offset 0x10 starts at word 0x38.
  const std::uint16_t first = record.flags.blockRecord
                                  ? static_cast<std::uint16_t>((record.blockKey1 & 0xFFFF) + record.offset / 2)
                                  : fields.word;
  return {.area = kAreas[fields.area].letter, .first = first, .words = std::max<std::uint16_t>(words, 1)};
}

std::optional<WriteCommand> WriteCommandOf(const CScanTag& record) {
  const SerialTagFields& fields = FieldsOf(record);
  const char area = kAreas[fields.area].letter;
  switch (record.dataType) {
    case DATATYPE_BOOLEAN: {
      // Word 1 with mask 0x0008 gives 1 * 16 + 3 = 0x13, the bit number as it stands in X0013. The
      // mask must have its bit set, since an empty one would count past the word.
      const auto bit = static_cast<std::uint16_t>(fields.word * 16 + std::countr_zero(record.bitMask));
      return WriteCommand{ascii::BitWrite(area, bit, record.writeValue.GetBool()), ascii::kBitWriteDataLength};
    }
    case DATATYPE_BYTE:
      return WriteCommand{
          ascii::ByteWrite(area, fields.word, fields.half == ByteHalf::High, record.writeValue.GetByte()),
          ascii::kByteWriteDataLength};
    default:
      break;
  }
  // Zeroed, so that a 16-bit value leaves the upper two bytes at 0 when the four are joined below.
  std::array<std::uint8_t, 4> wire{};
  const std::size_t bytes = kit::RegisterValueBytes(record.dataType);
  if (bytes == 0 || !kit::EncodeRegisterValue(record.dataType, record.writeValue, kWordOrder, wire)) {
    return std::nullopt;
  }
  const auto value = static_cast<std::uint32_t>(wire[0] | wire[1] << 8 | wire[2] << 16 | wire[3] << 24);
  const std::string command = bytes == kWordBytes
                                  ? ascii::WordWrite(area, fields.word, static_cast<std::uint16_t>(value))
                                  : ascii::DWordWrite(area, fields.word, value);
  return WriteCommand{command, ascii::kWordWriteDataLength};
}

bool StoreRead(CScanTag& record, std::span<const std::uint16_t> words) {
  std::vector<std::uint8_t> data;
  data.reserve(words.size() * kWordBytes);
  for (const std::uint16_t word : words) {
    data.push_back(static_cast<std::uint8_t>(word & 0xFF));
    data.push_back(static_cast<std::uint8_t>(word >> 8));
  }
  if (!record.flags.blockRecord) return DecodeValue(record, data);
  auto* block = static_cast<std::uint8_t*>(FwGetTagData(&record));
  const std::size_t size = SizeOf(record);
  // More data than the block holds is accepted, because an odd size was rounded up to whole words;
  // too little leaves the block untouched.
  if (block == nullptr || data.size() < size) return false;
  std::copy_n(data.begin(), size, block);
  return true;
}

bool DecodeFromBlock(CScanTag& record) {
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(&record));
  return data != nullptr && DecodeValue(record, {data, SizeOf(record)});
}

}  // namespace nx::toyopuc::serial
