#include "drivers/plc_protocols/drv_triconex_tcp/tag_values.h"

#include <bit>
#include <cstring>

#include "drivers/kit/values/element_type.h"
#include "drivers/plc_protocols/drv_triconex_tcp/addresses.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::triconex {
namespace {

// One element as a scalar value of its type.
void SetElement(CVariantValue& value, DATATYPE type, std::uint32_t element) {
  switch (type) {
    case DATATYPE_BOOLEAN:
      value.SetBool(element != 0 ? TRUE : FALSE);
      break;
    case DATATYPE_SHORT:
      value.SetShort(static_cast<SHORT>(element));
      break;
    case DATATYPE_WORD:
      value.SetWord(static_cast<WORD>(element));
      break;
    case DATATYPE_LONG:
      value.SetLong(static_cast<LONG>(element));
      break;
    case DATATYPE_FLOAT:
      value.SetFloat(std::bit_cast<float>(element));
      break;
    default:
      value.SetDWord(element);
      break;
  }
}

std::uint32_t ElementOf(const CVariantValue& value, DATATYPE type) {
  switch (type) {
    case DATATYPE_BOOLEAN:
      return value.GetBool() ? 1 : 0;
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      return value.GetWord();
    case DATATYPE_FLOAT:
      return std::bit_cast<std::uint32_t>(value.GetFloat());
    default:
      return value.GetDWord();
  }
}

std::size_t ElementBytes(DATATYPE type) { return type == DATATYPE_SHORT || type == DATATYPE_WORD ? 2 : 4; }

}  // namespace

bool StoreElements(CScanTag& record, const std::vector<std::uint32_t>& elements) {
  const DATATYPE type = kit::ElementType(record);
  if (elements.empty()) return false;
  if (!record.flags.isArray) {
    SetElement(record.value, type, elements.front());
    return true;
  }
  const TriconexAddress& address = TagFields<TriconexAddress>(record);
  if (elements.size() != static_cast<std::size_t>(address.count)) return false;
  SetElement(record.value, type, 0);
  record.value.CreateArray(static_cast<WORD>(address.rows > 0 ? address.rows : 1), static_cast<WORD>(address.columns));
  auto* data = static_cast<std::uint8_t*>(record.value.GetDataPtr());
  const std::size_t size = ElementBytes(type);
  if (data == nullptr || record.value.GetDataSize() < elements.size() * size) return false;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    CVariantValue element;
    SetElement(element, type, elements[i]);
    std::memcpy(data + i * size, element.GetDataPtr(), size);
  }
  return true;
}

std::vector<std::uint32_t> ElementsOf(CScanTag& record) {
  const DATATYPE type = kit::ElementType(record);
  if (!record.flags.isArray) return {ElementOf(record.value, type)};
  const TriconexAddress& address = TagFields<TriconexAddress>(record);
  const std::size_t size = ElementBytes(type);
  const auto* data = static_cast<const std::uint8_t*>(record.value.GetDataPtr());
  if (data == nullptr || address.count <= 0 || record.value.GetDataSize() < address.count * size) return {};
  std::vector<std::uint32_t> elements;
  for (int i = 0; i < address.count; ++i) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, data + static_cast<std::size_t>(i) * size, size);
    elements.push_back(type == DATATYPE_SHORT ? static_cast<std::uint32_t>(static_cast<WORD>(bits)) : bits);
  }
  return elements;
}

}  // namespace nx::triconex
