// BACnet values as the codec reads and writes them: the thirteen application datatypes, a list
// of values, and the constructed types that property values are made of. One struct holds every
// kind; which members carry meaning depends on the kind (told at each member).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nx::bacnet {

// Kinds 0 to 12 are the application tag numbers; the constructed kinds follow.
enum class Kind : std::uint8_t {
  Null = 0,
  Boolean = 1,
  Unsigned = 2,
  Signed = 3,
  Real = 4,
  Double = 5,
  OctetString = 6,
  CharacterString = 7,
  BitString = 8,
  Enumerated = 9,
  Date = 10,
  Time = 11,
  ObjectIdentifier = 12,
  List = 16,
  // Constructed kinds; their parts in `items`, in the order given.
  DateTime = 17,                       // Date, Time
  Address = 18,                        // Unsigned network number, OctetString MAC
  AddressBinding = 19,                 // ObjectIdentifier device, Address
  Recipient = 20,                      // choice 0: ObjectIdentifier device; 1: Address
  ObjectPropertyReference = 21,        // ObjectIdentifier, Unsigned property[, Unsigned index]
  TimeStamp = 29,                      // choice 0: Time; 1: Unsigned sequence; 2: DateTime
  DeviceObjectPropertyReference = 30,  // as ObjectPropertyReference; the device in `device`
  DateRange = 31,                      // Date start, Date end
  WeekNDay = 32,                       // OctetString of month, week of month, day of week
  ClientCov = 33,                      // choice 0: Real increment; 1: Null (default increment)
  CalendarEntry = 34,                  // choice 0: Date; 1: DateRange; 2: WeekNDay
  ActionList = 35,                     // ActionCommands
  ActionCommand = 36,                  // device, object, property, index, value, priority...
  LogRecord = 37,                      // DateTime, the logged datum (choice 0-10), [BitString flags]
  Destination = 38,                    // BitString days, Time from, Time to, Recipient,
                                       // Unsigned process, Boolean confirmed, BitString transitions
  SpecialEvent = 39,                   // CalendarEntry or ObjectIdentifier (choice 0 / 1), List of
                                       // TimeValue, Unsigned priority
  TimeValue = 40,                      // Time, any primitive
  DailySchedule = 41,                  // TimeValues
  EventParameter = 42,                 // choice 0-5, 7: the alternative's fields in order
  PropertyStates = 43,                 // choice 0-13: Boolean, Unsigned or Enumerated
};

// An object identifier: a 10-bit type and a 22-bit instance. Cleared, both are all ones.
struct ObjectId {
  std::uint32_t type = 0xFFFFFFFF;
  std::uint32_t instance = 0xFFFFFFFF;
  bool operator==(const ObjectId&) const = default;
};

inline constexpr std::uint32_t kMaxInstance = 0x3FFFFF;
// An array index that names no element: the whole property.
inline constexpr std::int32_t kNoIndex = -1;

// A Date (year - 1900, month, day, day of week) or a Time (hour, minute, second, hundredths) as
// on the wire; 255 in a byte means unspecified.
using DateTimeBytes = std::array<std::uint8_t, 4>;

struct Value {
  Kind kind = Kind::Null;
  bool boolean = false;              // Boolean
  std::uint32_t number = 0;          // Unsigned, Enumerated
  std::int32_t integer = 0;          // Signed
  float real = 0;                    // Real
  double dbl = 0;                    // Double
  std::vector<std::uint8_t> octets;  // OctetString
  std::optional<std::string> text;   // CharacterString: none until set (written as one NUL)
  std::vector<bool> bits;            // BitString, first bit first
  DateTimeBytes date{};              // Date
  DateTimeBytes time{};              // Time
  ObjectId object;                   // ObjectIdentifier
  std::vector<Value> items;          // List, and the parts of the constructed kinds
  std::int32_t choice = -1;          // the alternative of a choice kind; -1 unset
  ObjectId device;                   // DeviceObjectPropertyReference, ActionCommand: absent = cleared

  Value() = default;
  explicit Value(Kind k) : kind(k) {}

  static Value Boolean(bool v);
  static Value Unsigned(std::uint32_t v);
  static Value Enumerated(std::uint32_t v);
  static Value Signed(std::int32_t v);
  static Value Real(float v);
  static Value Double(double v);
  static Value Text(std::string v);
  static Value Bits(std::vector<bool> v);
  static Value Object(std::uint32_t type, std::uint32_t instance);
  static Value DateOf(DateTimeBytes v);
  static Value TimeOf(DateTimeBytes v);

  // Back to the cleared state of `k`, keeping the storage already allocated.
  void Reset(Kind k);

  bool operator==(const Value&) const = default;
};

}  // namespace nx::bacnet
