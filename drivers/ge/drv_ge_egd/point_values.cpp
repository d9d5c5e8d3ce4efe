#include "drivers/ge/drv_ge_egd/point_values.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>

#include "drivers/ge/drv_ge_egd/references.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::ge::egd {

namespace {

constexpr kit::WordOrder kLittleEndian{.highByteFirst = false, .lowWordFirst = true, .lowDwordFirst = true};

// Where a point's bytes start in the image: a word point at its register, a bit point at the
// byte that holds its bit (with the bit's number in that byte).
struct PointPlace {
  std::size_t byte = 0;
  unsigned bit = 0;
};

std::optional<PointPlace> PlaceOf(const CEgdExchange& exchange, const EgdTagFields& fields) {
  const std::optional<CEgdRange> range = exchange.GetRange(fields.rangeIndex);
  if (!range || range->reference != fields.reference || fields.point < range->low) return std::nullopt;
  const std::int64_t delta = std::int64_t{fields.point} - range->low;
  if (IsWordReference(range->reference)) return PointPlace{static_cast<std::size_t>(range->offset + delta * 2), 0};
  return PointPlace{static_cast<std::size_t>(range->offset + delta / 8), static_cast<unsigned>(delta % 8)};
}

// The bytes a value of `type` covers (an array: its whole length); 0 for a type without a
// conversion here.
std::size_t ValueBytes(const EgdTagFields& fields, DATATYPE scalar) {
  if (scalar == DATATYPE_BOOLEAN) return fields.isArray ? 0 : 1;
  if (scalar == DATATYPE_DOUBLE || (scalar != DATATYPE_BYTE && kit::RegisterValueBytes(scalar) == 0)) return 0;
  return fields.isArray ? static_cast<std::size_t>(std::max(fields.arrayBytes, 0)) : GetDataTypeSize(scalar);
}

// The image bytes of the point, or an empty span when they do not lie inside the data.
std::span<std::uint8_t> PointBytes(std::span<std::uint8_t> image, std::int32_t dataLength, std::size_t start,
                                   std::size_t bytes) {
  const auto length = static_cast<std::size_t>(std::clamp<std::int32_t>(dataLength, 0, kMaxImageBytes));
  if (bytes == 0 || start >= length || bytes > length - start) return {};
  return image.subspan(start, bytes);
}

std::size_t ElementCount(const EgdTagFields& fields) {
  return static_cast<std::size_t>(std::max(fields.rows, 1)) * static_cast<std::size_t>(std::max(fields.columns, 0));
}

}  // namespace

bool ReadPointValue(const CEgdExchange& exchange, const EgdTagFields& fields, DATATYPE type, CVariantValue& value) {
  const auto scalar = static_cast<DATATYPE>(kit::ScalarType(type));
  const std::optional<PointPlace> place = PlaceOf(exchange, fields);
  if (!place) return false;
  auto& image = const_cast<CEgdExchange&>(exchange).Image();
  const std::span<const std::uint8_t> bytes =
      PointBytes(image, exchange.DataLength(), place->byte, ValueBytes(fields, scalar));
  if (bytes.empty()) return false;
  if (scalar == DATATYPE_BOOLEAN) {
    value.SetBool(((bytes[0] >> place->bit) & 1) != 0);
    return true;
  }
  if (fields.isArray) {
    auto* elements = static_cast<BYTE*>(value.GetDataPtr());
    if (elements == nullptr || value.GetDataSize() < bytes.size()) return false;
    if (scalar == DATATYPE_BYTE) {
      std::copy(bytes.begin(), bytes.end(), elements);
      return true;
    }
    return kit::DecodeArray(scalar, bytes, kLittleEndian, ElementCount(fields), {elements, value.GetDataSize()});
  }
  if (scalar == DATATYPE_BYTE) {
    value.SetByte(bytes[0]);
    return true;
  }
  return kit::DecodeRegisterValue(scalar, bytes, kLittleEndian, value);
}

bool WritePointValue(CEgdExchange& exchange, const EgdTagFields& fields, DATATYPE type, const CVariantValue& value) {
  const auto scalar = static_cast<DATATYPE>(kit::ScalarType(type));
  const std::optional<PointPlace> place = PlaceOf(exchange, fields);
  if (!place) return false;
  const std::span<std::uint8_t> bytes =
      PointBytes(exchange.Image(), exchange.DataLength(), place->byte, ValueBytes(fields, scalar));
  if (bytes.empty()) return false;
  if (scalar == DATATYPE_BOOLEAN) {
    const auto mask = static_cast<std::uint8_t>(1u << place->bit);
    bytes[0] =
        value.GetBool() ? static_cast<std::uint8_t>(bytes[0] | mask) : static_cast<std::uint8_t>(bytes[0] & ~mask);
    return true;
  }
  if (fields.isArray) {
    const auto* elements = static_cast<const BYTE*>(const_cast<CVariantValue&>(value).GetDataPtr());
    if (elements == nullptr || value.GetDataSize() < bytes.size()) return false;
    if (scalar == DATATYPE_BYTE) {
      std::copy_n(elements, bytes.size(), bytes.begin());
      return true;
    }
    return kit::EncodeRegisterArray(scalar, {elements, value.GetDataSize()}, ElementCount(fields), kLittleEndian,
                                    bytes);
  }
  if (scalar == DATATYPE_BYTE) {
    bytes[0] = value.GetByte();
    return true;
  }
  return kit::EncodeRegisterValue(scalar, value, kLittleEndian, bytes);
}

}  // namespace nx::ge::egd
