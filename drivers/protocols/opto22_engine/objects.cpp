#include "drivers/protocols/opto22_engine/objects.h"

#include <array>

namespace nx::protocols::opto22_engine {
namespace {

using enum ValueKind;

constexpr std::array<ObjectRules, kObjectTypeCount> kRules{{
    {"I32", Property::Value, Long, false, true},
    {"I64", Property::Value, Long, false, true},
    {"F", Property::Value, Float, false, false},
    {"S", Property::Value, String, false, false},
    {"T", Property::Value, Float, false, false},
    {"I32T", Property::Value, Long, true, true},
    {"I64T", Property::Value, Long, true, true},
    {"FT", Property::Value, Float, true, false},
    {"ST", Property::Value, String, true, false},
    {"APOINT", Property::Eu, Float, false, false},
    {"DPOINT", Property::State, Boolean, false, false},
    {"PTR_I32", Property::Value, Long, false, true},
    {"PTR_I64", Property::Value, Long, false, true},
    {"PTR_F", Property::Value, Float, false, false},
    {"PTR_S", Property::Value, String, false, false},
    {"PTR_T", Property::Value, Float, false, false},
    {"PTR_APOINT", Property::Eu, Float, false, false},
    {"PTR_DPOINT", Property::State, Boolean, false, false},
}};

constexpr std::array<std::string_view, 3> kProperties{"VALUE", "EU", "STATE"};

}  // namespace

const ObjectRules& RulesOf(ObjectType type) { return kRules.at(static_cast<std::size_t>(type)); }

std::optional<ObjectType> FindObjectType(std::string_view upperName) {
  for (std::size_t i = 0; i < kRules.size(); ++i) {
    if (kRules[i].name == upperName) return static_cast<ObjectType>(i);
  }
  return std::nullopt;
}

std::optional<Property> FindProperty(std::string_view upperName) {
  for (std::size_t i = 0; i < kProperties.size(); ++i) {
    if (kProperties[i] == upperName) return static_cast<Property>(i);
  }
  return std::nullopt;
}

std::string_view PropertyName(Property property) { return kProperties.at(static_cast<std::size_t>(property)); }

bool IsWide(ObjectType type) {
  return type == ObjectType::I64 || type == ObjectType::I64T || type == ObjectType::PtrI64;
}

bool IsPointer(ObjectType type) { return type >= ObjectType::PtrI32; }

std::string WriteReference(ObjectType type, std::string_view name) {
  const std::string text(name);
  if (IsPointer(type)) return "PTR_" + text;
  switch (type) {
    case ObjectType::S:
      return "*" + text;
    case ObjectType::I32T:
    case ObjectType::I64T:
    case ObjectType::FT:
      return "}" + text;
    case ObjectType::ST:
      return "{" + text;
    case ObjectType::APoint:
    case ObjectType::DPoint:
      return "~" + text;
    default:
      return "^" + text;
  }
}

std::string ReadReference(ObjectType type, std::string_view name, std::uint32_t first, std::uint32_t count) {
  std::string reference = WriteReference(type, name);
  if (RulesOf(type).table) reference += " " + std::to_string(first) + " " + std::to_string(count);
  return reference;
}

}  // namespace nx::protocols::opto22_engine
