#include "drivers/plc_protocols/drv_opto22_tcp/engine_values.h"

#include <bit>
#include <cstring>

#include "common/values/datatype.h"
#include "drivers/protocols/opto22_engine/commands.h"
#include "drivers/protocols/opto22_engine/replies.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/ansi.h"

namespace nx::opto22 {
namespace {

namespace engine = protocols::opto22_engine;
using engine::ObjectType;

constexpr std::uint32_t kStringBatchBytes = 1024;

std::string Narrow(std::u16string_view text) { return text::Utf16ToAnsi(text); }

std::uint32_t FirstElement(const OptoAddress& address) { return address.element.value_or(0); }
std::uint32_t LastElement(const OptoAddress& address) { return address.lastElement.value_or(FirstElement(address)); }

bool IsTable(ObjectType type) { return engine::RulesOf(type).table; }

std::string WrittenText(const CScanTag& record) {
  CString text;
  CVariantValue::ValueToText(record.writeValue, text);
  return Narrow(ViewOf(text));
}

// The elements of an array value as the tag holds them (host order, as the engine takes them).
std::optional<std::string> RawElements(const CScanTag& record, const OptoAddress& address) {
  auto& value = const_cast<CVariantValue&>(record.writeValue);
  const auto* data = static_cast<const std::uint8_t*>(value.GetDataPtr());
  if (data == nullptr || value.GetDataSize() < address.dataSize) return std::nullopt;
  return std::string(data, data + address.dataSize);
}

std::string ScalarBytes(const CScanTag& record) {
  std::uint32_t raw = 0;
  if (ScalarType(record.dataType) == DATATYPE_FLOAT) {
    raw = std::bit_cast<std::uint32_t>(record.writeValue.GetFloat());
  } else {
    raw = static_cast<std::uint32_t>(record.writeValue.GetLong());
  }
  std::string bytes(4, '\0');
  std::memcpy(bytes.data(), &raw, 4);
  return bytes;
}

}  // namespace

std::string BatchReferenceOf(const OptoAddress& address) {
  const std::string name = Narrow(address.variable);
  return engine::ReadReference(address.type, name, FirstElement(address),
                               LastElement(address) - FirstElement(address) + 1);
}

std::uint32_t BatchBytesOf(const OptoAddress& address) {
  return engine::RulesOf(address.type).value == engine::ValueKind::String ? kStringBatchBytes : address.dataSize;
}

std::optional<std::string> WriteCommandOf(const CScanTag& record, const OptoAddress& address) {
  const std::string reference = engine::WriteReference(address.type, Narrow(address.variable));
  const ObjectType type = address.type;
  const int dataType = ScalarType(record.dataType);
  if (address.bit) {
    const bool set = record.writeValue.GetBool();
    if (IsTable(type)) return engine::TableBitCommand(FirstElement(address), reference, *address.bit, set);
    if (type == ObjectType::I32 || type == ObjectType::PtrI32) {
      return engine::IntegerBitCommand(reference, *address.bit, set);
    }
    return std::nullopt;
  }
  switch (type) {
    case ObjectType::S:
    case ObjectType::PtrS:
      return engine::StringWriteCommand(reference, WrittenText(record));
    case ObjectType::ST:
      return engine::StringTableWriteCommand(FirstElement(address), reference, WrittenText(record));
    case ObjectType::I32T:
    case ObjectType::I64T:
    case ObjectType::FT: {
      const auto raw = address.array ? RawElements(record, address) : ScalarBytes(record);
      if (!raw) return std::nullopt;
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(raw->data());
      return engine::TableRangeWriteCommand(FirstElement(address), LastElement(address), reference,
                                            std::span(bytes, raw->size()));
    }
    case ObjectType::I64:
    case ObjectType::PtrI64: {
      const auto raw = RawElements(record, address);
      if (!raw) return std::nullopt;
      std::int32_t words[2] = {};
      std::memcpy(words, raw->data(), sizeof words);
      return engine::Integer64WriteCommand(words[1], words[0], reference);
    }
    case ObjectType::DPoint:
    case ObjectType::PtrDPoint:
      return engine::IntegerWriteCommand(record.writeValue.GetBool() ? 1 : 0, reference);
    case ObjectType::I32:
    case ObjectType::PtrI32:
      return engine::IntegerWriteCommand(
          static_cast<std::int32_t>(dataType == DATATYPE_DWORD ? record.writeValue.GetDWord()
                                                               : static_cast<DWORD>(record.writeValue.GetLong())),
          reference);
    default:
      return engine::FloatWriteCommand(record.writeValue.GetFloat(), reference);
  }
}

bool DecodeObject(const OptoAddress& address, int dataType, std::span<const std::uint8_t> data, CVariantValue& value) {
  const ObjectType type = address.type;
  const int scalar = ScalarType(dataType);
  if (type == ObjectType::APoint || type == ObjectType::PtrAPoint) {
    const auto eu = engine::AnalogPointValue(data);
    if (eu) value.SetFloat(*eu);
    return eu.has_value();
  }
  if (type == ObjectType::DPoint || type == ObjectType::PtrDPoint) {
    const auto state = engine::DigitalPointState(data);
    if (state) value.SetBool(*state);
    return state.has_value();
  }
  if (scalar == DATATYPE_STRING) {
    const auto text = engine::Text(data);
    if (text) value.SetStringA(text->c_str());
    return text.has_value();
  }
  if (address.array) {
    auto* elements = static_cast<std::uint8_t*>(value.GetDataPtr());
    if (data.size() != address.dataSize || elements == nullptr || value.GetDataSize() < address.dataSize) return false;
    for (std::size_t at = 0; at < data.size(); at += 4) {
      std::uint32_t raw = 0;
      if (scalar == DATATYPE_FLOAT) {
        raw = std::bit_cast<std::uint32_t>(*engine::FloatAt(data, at));
      } else {
        raw = static_cast<std::uint32_t>(*engine::Integer32(data.subspan(at, 4)));
      }
      std::memcpy(elements + at, &raw, 4);
    }
    return true;
  }
  if (scalar == DATATYPE_FLOAT) {
    const auto number = engine::Float32(data);
    if (number) value.SetFloat(*number);
    return number.has_value();
  }
  const auto number = engine::Integer32(data);
  if (!number) return false;
  if (address.bit) {
    value.SetBool((static_cast<std::uint32_t>(*number) >> *address.bit & 1) != 0);
  } else if (scalar == DATATYPE_DWORD) {
    value.SetDWord(static_cast<DWORD>(*number));
  } else {
    value.SetLong(*number);
  }
  return true;
}

}  // namespace nx::opto22
