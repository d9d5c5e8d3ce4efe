// The names of BACnet object types and property identifiers, and for each object type (0 to
// 22) its properties with their value kind, default data type, whether the standard requires
// them, and their access and COV rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/protocols/bacnet/values.h"

namespace nx::bacnet {

// The value kind of a property: the codec's kinds (Kind) and the display kinds that name the
// BACnet type of a property (44 to 63 enumerations, 64 to 66 bit strings, 67 the priority array).
enum class ValueKind : std::int32_t {
  None = -1,
  Boolean = static_cast<std::int32_t>(Kind::Boolean),
  Unsigned = static_cast<std::int32_t>(Kind::Unsigned),
  Signed = static_cast<std::int32_t>(Kind::Signed),
  Real = static_cast<std::int32_t>(Kind::Real),
  Double = static_cast<std::int32_t>(Kind::Double),
  OctetString = static_cast<std::int32_t>(Kind::OctetString),
  CharacterString = static_cast<std::int32_t>(Kind::CharacterString),
  BitString = static_cast<std::int32_t>(Kind::BitString),
  Enumerated = static_cast<std::int32_t>(Kind::Enumerated),
  Date = static_cast<std::int32_t>(Kind::Date),
  Time = static_cast<std::int32_t>(Kind::Time),
  ObjectIdentifier = static_cast<std::int32_t>(Kind::ObjectIdentifier),
  DateTime = static_cast<std::int32_t>(Kind::DateTime),
  TimeStamp = static_cast<std::int32_t>(Kind::TimeStamp),
  BinaryPv = 44,
  ObjectType = 45,
  EventState = 46,
  EngineeringUnits = 47,
  Polarity = 48,
  DeviceStatus = 49,
  Segmentation = 50,
  Reliability = 51,
  NotifyType = 52,
  EventType = 53,
  FileAccessMethod = 54,
  Action = 55,
  ProgramState = 56,
  ProgramRequest = 57,
  ProgramError = 58,
  LifeSafetyState = 59,
  LifeSafetyMode = 60,
  SilencedState = 61,
  LifeSafetyOperation = 62,
  Maintenance = 63,
  StatusFlags = 64,
  LimitEnable = 65,
  EventTransitionBits = 66,
  PriorityArray = 67,
};

bool IsEnumerationKind(ValueKind kind);
bool IsBitStringKind(ValueKind kind);  // 8, 64, 65, 66

// Property flags.
inline constexpr std::uint32_t kDefaultReadWrite = 0x000001;
inline constexpr std::uint32_t kNeverWritable = 0x000100;
inline constexpr std::uint32_t kCovProperty = 0x010000;

struct PropertyInfo {
  std::uint32_t property = 0;
  ValueKind kind = ValueKind::None;
  DATATYPE defaultType = DATATYPE_STRING;
  std::uint32_t required = 0;  // 0 optional, 1 required, 2 required and writable
  std::uint32_t flags = 0;
};

inline constexpr std::uint32_t kObjectTypeCount = 23;

// -1 for a name not in the table (compared without regard to case).
std::int32_t FindObjectType(std::u16string_view name);
std::int32_t FindProperty(std::u16string_view name);
// The table's spelling; empty for a code not in it.
std::u16string_view ObjectTypeName(std::int32_t type);
std::u16string_view PropertyName(std::int32_t property);

// The properties of the object type's list in the list's order; none for a type above 22.
std::vector<PropertyInfo> ListedProperties(std::int32_t objectType);
// The property of the object type; nothing for a type above 22 or a property not in its list.
std::optional<PropertyInfo> FindPropertyInfo(std::int32_t objectType, std::int32_t property);

}  // namespace nx::bacnet
