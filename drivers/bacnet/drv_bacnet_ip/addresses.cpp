/*
 * Turns the text of a tag address into numbers, checks them against the property table and writes
 * the address back in one normal form. CheckAddress runs these steps in order and stops at the
 * first failure: ParseAddress knows the grammar and the names, ValidateAddress settles value kind,
 * data type, access and the part meant, and NormalizeAddress spells the result from the tables.
 * One ParsedAddress carries the data through all of them, first the parsed fields, then the
 * derived ones. MakeTagAddress needs an address that ValidateAddress has completed, since it reads
 * covProperty and hasSubField.
 */
#include "drivers/bacnet/drv_bacnet_ip/addresses.h"

#include <cwctype>
#include <initializer_list>

#include "drivers/kit/text/text_cursor.h"

namespace nx::bacnet {
namespace {

constexpr std::int32_t kMaxInstanceNumber = 0x3FFFFF;

// The wide classifiers follow the C locale, so a letter outside ASCII may pass the grammar; type
// and property names must still be found in the tables.
bool IsLetter(char16_t c) { return std::iswalpha(static_cast<wint_t>(c)) != 0; }
bool IsDigitChar(char16_t c) { return std::iswdigit(static_cast<wint_t>(c)) != 0; }
bool IsSpace(char16_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

// `number` is the bit's position in a bit string, or the half of an identifier; ValidateAddress
// copies it to subFieldNumber, so it must not change with the order of the entries.
struct SubPropertyName {
  std::u16string_view name;
  std::uint8_t number;
};

constexpr SubPropertyName kIdentifierParts[] = {{u"ObjectType", 0}, {u"ObjectInstance", 1}};
constexpr SubPropertyName kStatusFlags[] = {{u"InAlarm", 0}, {u"Fault", 1}, {u"Overridden", 2}, {u"OutOfService", 3}};
constexpr SubPropertyName kLimitEnable[] = {{u"LowLimitEnable", 0}, {u"HighLimitEnable", 1}};
constexpr SubPropertyName kTransitions[] = {{u"ToOffNormal", 0}, {u"ToFault", 1}, {u"ToNormal", 2}};

// An empty span means the kind has no named parts, and ValidateAddress branches on that. A new
// bit-string kind needs its table here and its size in BitCountOf.
std::span<const SubPropertyName> SubPropertiesOf(ValueKind kind) {
  switch (kind) {
    case ValueKind::ObjectIdentifier:
      return kIdentifierParts;
    case ValueKind::StatusFlags:
      return kStatusFlags;
    case ValueKind::LimitEnable:
      return kLimitEnable;
    case ValueKind::EventTransitionBits:
      return kTransitions;
    default:
      return {};
  }
}

// The pointer leads into the constant tables, so it stays valid after the call; null means the
// kind has no part of that name.
const SubPropertyName* FindSubProperty(ValueKind kind, std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (const SubPropertyName& s : SubPropertiesOf(kind)) {
    if (kit::UpperAscii(s.name) == upper) return &s;
  }
  return nullptr;
}

bool Allowed(std::int32_t type, std::initializer_list<DATATYPE> allowed) {
  for (const DATATYPE t : allowed) {
    if (type == t) return true;
  }
  return false;
}

// A requested type of Default becomes `fallback`; any other must be one of `allowed`.
AddressResult TypeIn(std::int32_t& dataType, DATATYPE fallback, std::initializer_list<DATATYPE> allowed) {
  if (dataType == DATATYPE_DEFAULT) dataType = fallback;
  // The fallback is tested too, so a default type that is not in `allowed` is refused. `dataType`
  // keeps the fallback even then.
  return Allowed(dataType, allowed) ? AddressResult::Valid : AddressResult::DataType;
}

// The types a property of default type `d` may be read as.
AddressResult TypeLike(std::int32_t& dataType, DATATYPE d) {
  // Signed and unsigned types of one width stand in for each other: a property of default WORD may
  // be read as SHORT, but not as DWORD. Other types accept only themselves.
  switch (d) {
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      return TypeIn(dataType, d, {DATATYPE_CHAR, DATATYPE_BYTE});
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      return TypeIn(dataType, d, {DATATYPE_SHORT, DATATYPE_WORD});
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      return TypeIn(dataType, d, {DATATYPE_LONG, DATATYPE_DWORD});
    default:
      return TypeIn(dataType, d, {d});
  }
}

// Must agree with the number of entries in the kind's table above.
constexpr std::uint16_t BitCountOf(ValueKind kind) {
  switch (kind) {
    case ValueKind::StatusFlags:
      return 4;
    case ValueKind::LimitEnable:
      return 2;
    case ValueKind::EventTransitionBits:
      return 3;
    default:
      return 0;
  }
}

}  // namespace

// A state machine over single characters: 0-1 read the object type, 2-3 the instance, 4-5 the
// property, 6-8 the index and its closing bracket, 9-10 the named part, 11-12 the modifier. The
// first state of a group demands a character, so an empty name or number is refused.
// AnalogOutput.7.StatusFlags.Fault ends in state 10.
AddressResult ParseAddress(std::u16string_view text, ParsedAddress& out) {
  // A reused struct keeps nothing of an earlier parse; after a failure it may hold part of a
  // sub-property.
  out = ParsedAddress{};
  std::u16string typeName;
  std::u16string propertyName;
  std::u16string modifier;
  std::int64_t instance = 0;
  std::int64_t index = 0;
  bool indexed = false;
  int state = 0;
  for (const char16_t c : text) {
    const bool letter = IsLetter(c);
    const bool digit = IsDigitChar(c);
    switch (state) {
      case 0:
        if (!letter) return AddressResult::Syntax;
        typeName += c;
        state = 1;
        break;
      case 1:
        if (letter) {
          typeName += c;
        } else if (c == u'.') {
          state = 2;
        } else {
          return AddressResult::Syntax;
        }
        break;
      case 2:
      case 3:
        if (digit) {
          instance = instance * 10 + (c - u'0');
          // Tested at each digit, so the value never passes 41943039 and cannot overflow, however
          // long the text. It also returns before the rest is read, so a syntax error further on
          // goes unreported.
          if (instance > kMaxInstanceNumber) return AddressResult::OutOfRange;
          state = 3;
        } else if (state == 3 && c == u'.') {
          state = 4;
        } else {
          return AddressResult::Syntax;
        }
        break;
      case 4:
        if (!letter) return AddressResult::Syntax;
        propertyName += c;
        state = 5;
        break;
      case 5:
        if (letter) {
          propertyName += c;
        } else if (c == u'[') {
          state = 6;
        } else if (c == u'.') {
          state = 9;
        } else if (IsSpace(c)) {
          // The blank may lead to a modifier, to an index or to the end of the text.
          state = 11;
        } else {
          return AddressResult::Syntax;
        }
        break;
      case 6:
      case 7:
        if (digit) {
          index = index * 10 + (c - u'0');
          if (index > 0xFFFF) index = 0xFFFF;  // far outside every array the grammar allows
          state = 7;
        } else if (state == 7 && c == u']') {
          indexed = true;
          state = 8;
        } else {
          return AddressResult::Syntax;
        }
        break;
      case 8:
        if (c != u'.') return AddressResult::Syntax;
        state = 9;
        break;
      case 9:
      case 10:
        if (letter) {
          out.subProperty += c;
          state = 10;
        } else if (state == 10 && IsSpace(c)) {
          // Goes straight to the modifier, because no index may follow a named part.
          state = 12;
        } else {
          return AddressResult::Syntax;
        }
        break;
      case 11:
        if (letter) {
          modifier += c;
          state = 12;
        } else if (c == u'[') {
          state = 6;
        } else {
          return AddressResult::Syntax;
        }
        break;
      default:  // 12
        if (!letter) return AddressResult::Syntax;
        modifier += c;
        break;
    }
  }
  // The text may end after the property, the index, the part, a blank or the modifier.
  // AnalogOutput.7 ends in state 3 and is incomplete.
  if (state != 5 && state != 8 && state != 10 && state != 11 && state != 12) return AddressResult::Syntax;
  out.objectType = FindObjectType(typeName);
  out.property = FindProperty(propertyName);
  if (out.objectType < 0 || out.property < 0) return AddressResult::Syntax;
  out.instance = static_cast<std::int32_t>(instance);
  // Without brackets the index stays -1, which later steps take as none; a written [0] stays
  // distinct from that.
  if (indexed) out.index = static_cast<std::int32_t>(index);
  const std::u16string upper = kit::UpperAscii(modifier);
  out.covModifier = upper == u"COV";
  out.relinquish = upper == u"RELINQUISH";
  return AddressResult::Valid;
}

// Access is settled before the data type, so a forbidden write is reported ahead of a wrong type.
// Both arguments may have been changed even when the result is not Valid.
AddressResult ValidateAddress(std::int32_t& dataType, std::int32_t& access, ParsedAddress& a) {
  const std::optional<PropertyInfo> info = FindPropertyInfo(a.objectType, a.property);
  if (!info) return AddressResult::OutOfRange;
  a.kind = info->kind;
  if (access == kAccessDefault) {
    access = (info->flags & kDefaultReadWrite) != 0 ? 1 : 0;
  } else if (access != 0 && (info->flags & kNeverWritable) != 0) {
    // Only an explicit wish to write is refused; Default becomes 0 on a property that is not
    // read/write by default.
    return AddressResult::ReadOnly;
  }
  a.covProperty = (info->flags & kCovProperty) != 0;
  const DATATYPE d = info->defaultType;

  if (a.kind == ValueKind::PriorityArray) {
    // Slots count from 1, so a missing index (-1), [0] and [17] fail alike. This branch has to
    // come before the general index test, which refuses every index.
    if (a.index < 1 || a.index > 16 || !a.subProperty.empty()) return AddressResult::Syntax;
    a.hasSubField = true;
    a.priorityArraySlot = true;
    a.bitCount = 16;
    a.element = static_cast<std::uint16_t>(a.index);
    if (a.relinquish) return TypeIn(dataType, DATATYPE_BOOLEAN, {DATATYPE_BOOLEAN});
    return TypeIn(dataType, d, {DATATYPE_STRING});
  }
  if (a.index != -1) return AddressResult::NoArraySupport;
  const std::span<const SubPropertyName> parts = SubPropertiesOf(a.kind);
  if (parts.empty()) {
    if (!a.subProperty.empty()) return AddressResult::Syntax;
    // A RELINQUISH tag is Boolean whatever the type of its property.
    if (a.relinquish) return TypeIn(dataType, DATATYPE_BOOLEAN, {DATATYPE_BOOLEAN});
    return TypeLike(dataType, d);
  }
  if (!a.subProperty.empty()) {
    const SubPropertyName* part = FindSubProperty(a.kind, a.subProperty);
    if (part == nullptr) return AddressResult::Syntax;
    // Takes the table's spelling, which NormalizeAddress then writes: a typed .fault becomes
    // .Fault.
    a.subProperty = part->name;
    a.hasSubField = true;
    a.subFieldNumber = part->number;
  }
  if (a.kind == ValueKind::ObjectIdentifier) {
    if (a.relinquish) return TypeIn(dataType, DATATYPE_BOOLEAN, {DATATYPE_BOOLEAN});
    // One half of an identifier defaults to DWORD, the whole to the property's own type. bitCount
    // and element stay 0, as an identifier is no bit string.
    return TypeIn(dataType, a.hasSubField ? DATATYPE_DWORD : d, {DATATYPE_LONG, DATATYPE_DWORD});
  }
  a.bitCount = BitCountOf(a.kind);
  // The marker 255 cannot be mistaken for a bit, since these are numbered 0 to 3.
  a.element = a.hasSubField ? a.subFieldNumber : kWholeBitString;
  if (a.relinquish || a.hasSubField) return TypeIn(dataType, DATATYPE_BOOLEAN, {DATATYPE_BOOLEAN});
  return TypeIn(dataType, d, {DATATYPE_SHORT, DATATYPE_WORD});
}

// Expects a parsed address, because an unset instance of -1 would turn into a huge unsigned
// number. Leading zeros vanish: instance 007 is written as 7.
std::u16string NormalizeAddress(const ParsedAddress& a) {
  std::u16string text(ObjectTypeName(a.objectType));
  text += u'.';
  text += kit::DecimalText(static_cast<std::uint64_t>(a.instance));
  text += u'.';
  text += PropertyName(a.property);
  if (a.index >= 0) text += u"[" + kit::DecimalText(static_cast<std::uint64_t>(a.index)) + u"]";
  if (!a.subProperty.empty()) text += u"." + a.subProperty;
  if (a.covModifier) {
    text += u" COV";
  } else if (a.relinquish) {
    text += u" RELINQUISH";
  }
  return text;
}

// `text` changes only on Valid, but the type and access may already hold their defaults when
// validation fails.
AddressResult CheckAddress(std::u16string& text, std::int32_t& dataType, std::int32_t& access) {
  ParsedAddress parsed;
  AddressResult result = ParseAddress(text, parsed);
  if (result == AddressResult::Valid) result = ValidateAddress(dataType, access, parsed);
  if (result == AddressResult::Valid) text = NormalizeAddress(parsed);
  return result;
}

TagAddress MakeTagAddress(const ParsedAddress& address, CovMode covMode) {
  TagAddress tag{address};
  tag.servedByCov = covMode != CovMode::None && (address.covModifier || address.covProperty);
  tag.partOfProperty = address.hasSubField;
  // A part served by COV stays out of the shared read. With COV off, every part is a block member,
  // even one with the COV modifier.
  tag.blockMember = tag.partOfProperty && !tag.servedByCov;
  return tag;
}

}  // namespace nx::bacnet
