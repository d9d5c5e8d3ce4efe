// The strategy objects a controller's control engine serves: their type names and codes, the
// one property each type has, its value type, whether it is a table and whether its bits may be
// named; and the references the engine's commands name objects by.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::protocols::opto22_engine {

enum class ObjectType : std::uint8_t {
  I32,
  I64,
  F,
  S,
  T,
  I32T,
  I64T,
  FT,
  ST,
  APoint,
  DPoint,
  PtrI32,
  PtrI64,
  PtrF,
  PtrS,
  PtrT,
  PtrAPoint,
  PtrDPoint,
};
inline constexpr int kObjectTypeCount = 18;

enum class Property : std::uint8_t { Value, Eu, State };

enum class ValueKind : std::uint8_t { Boolean, Long, Float, String };

struct ObjectRules {
  std::string_view name;
  Property property = Property::Value;
  ValueKind value = ValueKind::Long;
  bool table = false;
  bool bits = false;
};

const ObjectRules& RulesOf(ObjectType type);
// The type or property of that name (upper case), or nothing.
std::optional<ObjectType> FindObjectType(std::string_view upperName);
std::optional<Property> FindProperty(std::string_view upperName);
std::string_view PropertyName(Property property);

// A 64-bit integer, alone or in a table: two 32-bit words of the tag's value.
bool IsWide(ObjectType type);
bool IsPointer(ObjectType type);

// The reference of an object in a read (a table range names its first element and count) and in
// a write.
std::string ReadReference(ObjectType type, std::string_view name, std::uint32_t first, std::uint32_t count);
std::string WriteReference(ObjectType type, std::string_view name);

}  // namespace nx::protocols::opto22_engine
