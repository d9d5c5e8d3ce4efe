#include "drivers/plc_protocols/common/westronics/values.h"

#include <cmath>
#include <optional>

#include "drivers/kit/values/register_values.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::westronics {
protocols::WordOrder OrderOf(const ValueLayout& layout) { return protocols::WordOrderOf(true, !layout.oneBy32Float); }

bool DecodeValue(const ValueLayout& layout, DATATYPE type, std::span<const BYTE> data, CVariantValue& value) {
  if (layout.coil) return kit::DecodeCoil(data, static_cast<std::uint8_t>(layout.bitMask), value);
  if (type == DATATYPE_BOOLEAN) {
    return layout.bitMask != 0 && kit::DecodeRegisterBit(data, layout.bitMask, OrderOf(layout), value);
  }
  if (layout.sm100Float) {
    if (data.size() < 2) return false;
    const auto raw = static_cast<std::int16_t>(data[0] << 8 | data[1]);
    const bool known = layout.placement != kPlacementUnknown;
    value.SetFloat(known ? static_cast<float>(raw / std::pow(10.0, layout.placement)) : 0.0f);
    return true;
  }
  return kit::RegisterValueBytes(type) != 0 && kit::DecodeRegisterValue(type, data, OrderOf(layout), value);
}

std::optional<std::uint16_t> Sm100Register(double value, std::uint16_t placement) {
  if (placement == kPlacementUnknown || !std::isfinite(value)) return std::nullopt;
  const double scaled = std::trunc(value * std::pow(10.0, placement));
  if (scaled < INT32_MIN || scaled > INT32_MAX) return std::nullopt;
  return static_cast<std::uint16_t>(static_cast<std::int32_t>(scaled) & 0xFFFF);
}

}  // namespace nx::westronics
