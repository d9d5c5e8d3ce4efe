/*
 * Turns a placed scan tag into the header of its read, or into the header and data block of its
 * write. Both directions start from the fields that PlaceCcmTag stored, so a tag must be placed
 * before it gets here. A read of a block record rebuilds its address from the block key and byte
 * offset, while other reads and the writes start from the target address. A single Boolean goes
 * through BitWrite, where the model decides the form; other values are sent as plain data bytes.
 * The functions keep no state, so the caller supplies the current register for a bit write.
 */
#include "drivers/ge/drv_ge_ccm/requests.h"

#include <algorithm>
#include <array>
#include <bit>

#include "drivers/ge/common/serial/serial_requests.h"
#include "drivers/ge/drv_ge_ccm/models.h"
#include "drivers/ge/drv_ge_ccm/tag_fields.h"
#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::ge::ccm {
namespace {

namespace ge = protocols::ge;

constexpr kit::WordOrder kLowByteFirst{.highByteFirst = false, .lowWordFirst = true};
constexpr std::uint16_t kSeriesFiveBitAddress = 0x0600;
constexpr std::uint32_t kSeriesFiveByteBase = 257;

bool IsDiscrete(const CcmTagFields& f) { return f.memoryType == kCcmI || f.memoryType == kCcmQ; }

std::uint16_t SeriesFiveByte(std::uint32_t bitNumber) {
  return static_cast<std::uint16_t>((bitNumber - 1) / 8 + kSeriesFiveByteBase);
}

// Clamping keeps a size of 256 from wrapping to a length of 0.
std::uint8_t Length(int bytes) { return static_cast<std::uint8_t>(std::clamp(bytes, 0, 255)); }

ge::CcmHeader Header(char command, char memoryType, std::uint32_t address, std::size_t length) {
  return {.command = command,
          .memoryType = memoryType,
          .address = static_cast<std::uint16_t>(address),
          .length = Length(static_cast<int>(length))};
}

std::optional<CcmWrite> BitWrite(const CScanTag& record, const CcmTagFields& f, std::uint16_t registerWord) {
  const bool on = record.writeValue.GetBool();
  const auto mask = static_cast<std::uint16_t>(record.bitMask);
  if (f.bitOfRegister) {
    // The whole register is written back, so the other 15 bits come from registerWord, which must
    // be current. With 0x0100 and mask 0x0008 the word is 0x0108, sent as 08 01.
    const auto word = kit::WithBit(registerWord, mask, on);
    const std::vector<std::uint8_t> image{static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
    return CcmWrite{.header = Header('8', '1', f.targetAddress, 2), .data = image, .image = image};
  }
  const bool inputs = f.memoryType == kCcmI;
  const bool firstGroups = f.group < 32;
  const char set = (f.group >= 0 ? firstGroups : inputs) ? 'D' : 'E';
  const char clear = (f.group >= 0 ? firstGroups : inputs) ? '1' : '2';
  if (f.model == kCcmSeriesFive) {
    const std::uint16_t byte = SeriesFiveByte(f.targetAddress);
    const auto bit = static_cast<std::uint8_t>(1u << ((f.targetAddress - 1) % 8));
    // The data name the byte and carry a mask: I10 on gives 'D', '2', 02, 01, 02, and off gives
    // 'E' with the complement FD.
    return CcmWrite{.header = Header('8', '6', kSeriesFiveBitAddress, 5),
                    .data = {static_cast<std::uint8_t>(on ? 'D' : 'E'), static_cast<std::uint8_t>(inputs ? '2' : '3'),
                             static_cast<std::uint8_t>(byte & 0xFF), static_cast<std::uint8_t>(byte >> 8),
                             static_cast<std::uint8_t>(on ? bit : ~bit)},
                    .image = {}};
  }
  std::uint32_t address = f.targetAddress;
  // The target of a group form is the bit count before its word, and the mask gives the bit within
  // it: I0+17 has target 16 and mask 1, so 16 + 0 + 1 = 17. The mask must have a bit set.
  if (f.group >= 0) address += static_cast<std::uint32_t>(std::countr_zero(mask)) + 1;
  const bool words = f.model == kCcmSeriesSix;
  const std::size_t length = words ? 2 : 1;
  std::vector<std::uint8_t> data(length, 0);
  // On Series Six both data bytes stay zero, as the command and memory type alone tell on from
  // off.
  if (!words && on) data[0] = 1;
  return CcmWrite{.header = Header(on ? '8' : '9', on ? set : clear, address, length), .data = data, .image = {}};
}

}  // namespace

ge::CcmHeader CcmReadHeader(const CScanTag& record) {
  const CcmTagFields& f = CcmFieldsOf(record);
  std::uint32_t address = f.targetAddress;
  if (record.flags.blockRecord) {
    const std::uint32_t base = record.blockKey1 & 0xFFFF;
    const auto offset = static_cast<std::uint32_t>(std::max(0, record.offset));
    // Each branch undoes the units of PlaceCcmTag. R100 has base 1 and byte offset 72, so 64 + 36;
    // I1041 has base 16 and offset 2, so (128 + 2) * 8 + 1; I17 has base 1 and offset 2, so 2 * 8
    // + 1.
    if (!IsDiscrete(f)) {
      address = base * 64 + offset / 2;
    } else if (f.wordRange) {
      address = (base * 8 + offset) * 8 + 1;
    } else {
      address = (base - 1 + offset) * 8 + 1;
    }
  }
  // The conversion takes a bit number, so it must follow the block calculation.
  if (f.model == kCcmSeriesFive && IsDiscrete(f)) address = SeriesFiveByte(address);
  return Header('0', f.readCharacter, address, static_cast<std::size_t>(std::max(0, record.dataSize)));
}

std::optional<CcmWrite> CcmWriteOf(const CScanTag& record, std::uint16_t registerWord) {
  const CcmTagFields& f = CcmFieldsOf(record);
  const auto type = kit::ElementType(record);
  if (!record.flags.isArray && type == DATATYPE_BOOLEAN) return BitWrite(record, f, registerWord);
  std::uint32_t address = f.targetAddress;
  if (f.model == kCcmSeriesFive && IsDiscrete(f)) address = SeriesFiveByte(address);
  std::vector<std::uint8_t> data;
  if (f.memoryType == kCcmRString) {
    data = GeTextBytes(record.writeValue, static_cast<std::size_t>(std::max(0, f.stringLength)), false);
  } else if (record.flags.isArray) {
    // A BCD array has no encoding here: its write is refused.
    if (type == DATATYPE_BCD || type == DATATYPE_LBCD) return std::nullopt;
    auto& value = const_cast<CVariantValue&>(record.writeValue);
    const auto* bytes = static_cast<const std::uint8_t*>(value.GetDataPtr());
    const auto size = static_cast<std::size_t>(std::max(0, record.dataSize));
    // The value must hold at least dataSize bytes, or the copy below would read past its end.
    if (bytes == nullptr || value.GetDataSize() < size) return std::nullopt;
    data.assign(bytes, bytes + size);
  } else if (type == DATATYPE_BYTE || type == DATATYPE_CHAR) {
    data = {record.writeValue.GetByte()};
  } else {
    std::array<std::uint8_t, 4> wire{};
    const std::size_t size = kit::RegisterValueBytes(type);
    // The size is tested before encoding because the buffer holds four bytes; a wider type is
    // refused.
    if (size == 0 || size > wire.size() || !kit::EncodeRegisterValue(type, record.writeValue, kLowByteFirst, wire))
      return std::nullopt;
    data.assign(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(size));
  }
  const char memory = f.readCharacter;
  return CcmWrite{.header = Header('8', memory, address, data.size()), .data = data, .image = {}};
}

}  // namespace nx::ge::ccm
