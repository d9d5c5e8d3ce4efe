#include "drivers/siemens/drv_s7_ppi/ppi_job.h"

#include <algorithm>
#include <array>
#include <string>

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/number_value.h"
#include "drivers/protocols/s7/job_items.h"
#include "drivers/protocols/s7/s7_messages.h"
#include "drivers/protocols/s7/text_values.h"
#include "drivers/protocols/s7/value_coding.h"
#include "drivers/siemens/drv_s7_ppi/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/ansi.h"

namespace nx::s7ppi {
namespace {

namespace s7 = protocols::s7;
using s7::MemoryClass;

// The transport size of an item of double words.
constexpr std::uint8_t kAddressDWord = 0x06;

constexpr std::array<MemoryClass, kAreaCount> kClasses{
    MemoryClass::S200VMemory,       MemoryClass::Inputs,       MemoryClass::Outputs,     MemoryClass::Flags,
    MemoryClass::S200Special,       MemoryClass::S200Timer,    MemoryClass::S200Counter, MemoryClass::S200AnalogInputs,
    MemoryClass::S200AnalogOutputs, MemoryClass::S200HighSpeed};

MemoryClass ClassOf(PpiArea area) { return kClasses[static_cast<std::size_t>(area)]; }
bool IsCounted(PpiArea area) { return s7::IsCounterOrTimer(ClassOf(area)); }

s7::ItemPlace PlaceOf(PpiArea area, std::uint32_t startByte) {
  return {.memoryClass = ClassOf(area),
          .dataBlock = area == PpiArea::V ? std::uint16_t{1} : std::uint16_t{0},
          .startByte = startByte};
}

// The first unit (byte, or element of counted areas) and count of units a read asks for.
struct ReadUnits {
  std::uint32_t start = 0;
  std::uint32_t count = 0;
};

ReadUnits UnitsOf(const CScanTag& record) {
  const PpiTagFields& f = FieldsOf(record);
  const std::uint32_t unit = UnitBytes(f.area, f.status);
  const kit::ReadSpan span = kit::ReadSpanOf(record, f.number, false, unit);
  if (record.dataType == DATATYPE_STRING && !record.flags.blockRecord) {
    return {f.number, static_cast<std::uint32_t>(std::max(1, record.dataSize - 1))};
  }
  return {span.start, span.count};
}

std::uint32_t Big(std::span<const std::uint8_t> bytes, std::size_t width) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < width; ++i) v = v << 8 | bytes[i];
  return v;
}
std::uint32_t Little(std::span<const std::uint8_t> bytes, std::size_t width) {
  std::uint32_t v = 0;
  for (std::size_t i = width; i > 0; --i) v = v << 8 | bytes[i - 1];
  return v;
}

std::size_t WidthOf(int scalar) {
  switch (scalar) {
    case DATATYPE_BYTE:
      return 1;
    case DATATYPE_BOOLEAN:
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      return 2;
    default:
      return 4;
  }
}

s7::Frame ReadMessage(const CScanTag& record, std::uint8_t reference) {
  const PpiTagFields& f = FieldsOf(record);
  const ReadUnits units = UnitsOf(record);
  const std::uint32_t element = s7::ElementBytes(ClassOf(f.area));
  const s7::ItemAddress item = s7::ReadItemAddress(PlaceOf(f.area, units.start * element), units.count * element);
  return s7::ReadVarMessage(static_cast<std::uint16_t>(reference << 8), std::span(&item, 1));
}

// The byte that holds bit `bit` of a value of `width` bytes at `number` (high byte first).
std::uint32_t ByteOfBit(std::uint32_t number, int bit, std::size_t width) {
  return number + static_cast<std::uint32_t>(width) - 1 - static_cast<std::uint32_t>(bit / 8);
}

std::optional<s7::WriteItem> BitWrite(const CScanTag& record, const PpiTagFields& f) {
  const int scalar = record.dataType;
  const std::size_t width = WidthOf(scalar);
  const int bit = f.bit < 0 ? 0 : f.bit;
  s7::WriteItem item;
  item.address = s7::ReadItemAddress(PlaceOf(f.area, ByteOfBit(f.number, bit, width)), 1);
  item.address.transportSize = s7::kAddressBit;
  item.address.count = 1;
  item.address.address = item.address.address + static_cast<std::uint32_t>(bit % 8);
  item.dataTransportSize = s7::kDataBit;
  item.lengthField = 1;
  const bool on = scalar == DATATYPE_BOOLEAN ? record.writeValue.GetBool() : record.writeValue.GetDouble() != 0;
  item.value = {static_cast<std::uint8_t>(on ? 1 : 0)};
  return item;
}

std::optional<s7::Bytes> ScalarBytes(const CScanTag& record) {
  const s7::Coding plain{.memoryClass = MemoryClass::Flags};
  switch (record.dataType) {
    case DATATYPE_FLOAT:
      return s7::EncodeFloat(record.writeValue.GetFloat(), plain);
    case DATATYPE_DWORD:
      return s7::EncodeInteger(DATATYPE_DWORD, record.writeValue.GetDWord(), plain);
    case DATATYPE_BYTE:
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_LONG:
      return s7::EncodeInteger(record.dataType, record.writeValue.GetLong(), plain);
    default:
      return std::nullopt;
  }
}

std::optional<s7::Bytes> ValueBytes(CScanTag& record) {
  if (record.flags.isArray) {
    CVariantValue copy = record.writeValue;
    const auto* data = static_cast<const std::uint8_t*>(copy.GetDataPtr());
    if (data == nullptr) return std::nullopt;
    return s7::EncodeArray(kit::ElementType(record), {.memoryClass = MemoryClass::Flags}, {data, copy.GetDataSize()});
  }
  if (record.dataType == DATATYPE_STRING) {
    CString text;
    CVariantValue::ValueToText(record.writeValue, text);
    const std::string narrow = text::Utf16ToAnsi(static_cast<const WCHAR*>(text));
    return s7::EncodeCharacters(narrow, static_cast<std::size_t>(std::max(1, record.dataSize - 1)));
  }
  return ScalarBytes(record);
}

std::uint8_t TransportOf(std::size_t width) {
  return width == 1 ? s7::kAddressByte : width == 2 ? s7::kAddressWord : kAddressDWord;
}

std::optional<s7::WriteItem> ValueWrite(CScanTag& record, const PpiTagFields& f) {
  std::optional<s7::Bytes> value = ValueBytes(record);
  if (!value || value->empty()) return std::nullopt;
  s7::WriteItem item;
  const bool counted = IsCounted(f.area);
  if (counted) {
    // A timer's or counter's value goes after a zero status byte, as it is.
    value->insert(value->begin(), 0x00);
  }
  const std::uint32_t element = s7::ElementBytes(ClassOf(f.area));
  item.address = s7::ReadItemAddress(PlaceOf(f.area, f.number * element), counted ? element : 1);
  if (counted) {
    item.address.count = 1;
  } else {
    const std::size_t width = record.dataType == DATATYPE_STRING ? 1 : WidthOf(kit::ElementType(record));
    item.address.transportSize = TransportOf(width);
    item.address.count = static_cast<std::uint16_t>(value->size() / width);
  }
  item.dataTransportSize = s7::kDataBytes;
  item.lengthField = static_cast<std::uint16_t>(8 * value->size());
  item.value = std::move(*value);
  return item;
}

void SetText(CScanTag& record, std::span<const std::uint8_t> data) {
  const std::size_t length = static_cast<std::size_t>(std::max(1, record.dataSize - 1));
  record.value.SetStringA(s7::DecodeCharacters(data.first(std::min(length, data.size()))).c_str());
}

// A block's elements of a counted area as the driver keeps them: a status as a 16-bit value,
// else the value bytes after the status byte.
void StoreCounted(const PpiTagFields& f, std::span<const std::uint8_t> data, std::span<std::uint8_t> block) {
  const std::uint32_t element = s7::ElementBytes(ClassOf(f.area));
  const std::uint32_t unit = UnitBytes(f.area, f.status);
  for (std::size_t i = 0; (i + 1) * element <= data.size() && (i + 1) * unit <= block.size(); ++i) {
    const std::span<const std::uint8_t> from = data.subspan(i * element, element);
    std::uint8_t* to = block.data() + i * unit;
    if (f.status) {
      to[0] = from[0];
      to[1] = 0;
    } else {
      std::copy(from.begin() + 1, from.end(), to);
    }
  }
}

}  // namespace

std::optional<s7::Frame> JobMessage(CScanTag& record, std::uint8_t reference) {
  if (!record.flags.writeRequest) return ReadMessage(record, reference);
  const PpiTagFields& f = FieldsOf(record);
  const bool bitWrite = record.dataType == DATATYPE_BOOLEAN || (f.bit >= 0 && !record.flags.isArray);
  const std::optional<s7::WriteItem> item = bitWrite ? BitWrite(record, f) : ValueWrite(record, f);
  if (!item) return std::nullopt;
  return s7::WriteVarMessage(static_cast<std::uint16_t>(reference << 8), std::span(&*item, 1));
}

bool StoreRead(CScanTag& record, std::span<const std::uint8_t> data) {
  const PpiTagFields& f = FieldsOf(record);
  if (record.flags.blockRecord) {
    auto* storage = static_cast<std::uint8_t*>(FwGetTagData(&record));
    if (storage == nullptr) return false;
    const auto room = static_cast<std::size_t>(std::clamp(record.dataSize, 0, kBlockBufferBytes));
    if (IsCounted(f.area)) {
      StoreCounted(f, data, {storage, room});
    } else {
      std::copy_n(data.begin(), std::min(room, data.size()), storage);
    }
    return true;
  }
  if (record.flags.isArray) {
    const std::optional<s7::Bytes> elements =
        s7::PrepareArray(kit::ElementType(record), {.memoryClass = MemoryClass::Flags}, data);
    auto* storage = static_cast<std::uint8_t*>(record.value.GetDataPtr());
    if (!elements || storage == nullptr) return false;
    std::copy_n(elements->begin(), std::min(elements->size(), record.value.GetDataSize()), storage);
    return true;
  }
  if (record.dataType == DATATYPE_STRING) {
    SetText(record, data);
    return true;
  }
  if (!IsCounted(f.area)) return DecodeValue(record, data);
  std::array<std::uint8_t, 4> kept{};
  StoreCounted(f, data, kept);
  return DecodeValue(record, kept);
}

bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> bytes) {
  const PpiTagFields& f = FieldsOf(record);
  const int type = record.dataType;
  if (type == DATATYPE_STRING) {
    SetText(record, bytes);
    return true;
  }
  const std::size_t width = WidthOf(type);
  if (bytes.size() < width) return false;
  if (type == DATATYPE_FLOAT) {
    const std::optional<float> value = s7::DecodeFloat(bytes, {.memoryClass = MemoryClass::Flags});
    if (value) record.value.SetFloat(*value);
    return value.has_value();
  }
  if (type == DATATYPE_BOOLEAN || f.bit >= 0) {
    const bool on = (Little(bytes, width) & record.bitMask) != 0;
    return kit::SetNumberValue(type, on ? 1.0 : 0.0, record.value);
  }
  const std::uint32_t raw = Big(bytes, width);
  double value = raw;
  if (type == DATATYPE_SHORT) value = static_cast<std::int16_t>(raw);
  if (type == DATATYPE_LONG) value = static_cast<std::int32_t>(raw);
  return kit::SetNumberValue(type, value, record.value);
}

ReadExtent ExtentOf(const CScanTag& record) {
  const PpiTagFields& f = FieldsOf(record);
  const ReadUnits units = UnitsOf(record);
  const std::uint32_t element = s7::ElementBytes(ClassOf(f.area));
  return {units.start, units.count * element};
}

}  // namespace nx::s7ppi
