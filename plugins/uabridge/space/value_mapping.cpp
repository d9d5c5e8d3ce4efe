/*
 * Converts values, qualities and times between the OPC side (VARIANT, quality word, OLE date) and
 * OPC UA. VariantToUa and UaToVariant check the type and shape first, then pass one element at a
 * time to ElementToUa and ElementFromUa, which rely on that check. UaTypeOf gives the UA type of a
 * tag, and UaToVariant accepts no other. StatusOfQuality and QualityOfStatus search one table in
 * opposite directions. No state is kept between calls.
 */
#include "plugins/uabridge/space/value_mapping.h"

#include <cmath>
#include <cstring>
#include <string>

#include "platform/text/utf.h"

namespace nx::ua {
namespace {

// Days from 1601-01-01 to 1899-12-30, and 100-nanosecond intervals in a day.
constexpr double kOleEpochDays = 109205.0;
constexpr double kTicksPerDay = 864000000000.0;

// OPC quality: QQSSSSLL (quality, sub-status, limit); UA status: severity in the top two
// bits, the sub-code below, the limit bits at bits 8 and 9.
constexpr WORD kQualityMask = 0xC0;
constexpr WORD kLimitMask = 0x03;
// Moves limit bits 0 and 1 of a quality to bits 8 and 9 of a status: limit 2 becomes 0x200.
constexpr UaStatus kUaLimitShift = 8;
constexpr UaStatus kUaLimitMask = 0x300;

struct QualityPair {
  WORD quality;  // quality and sub-status, limit bits zero
  UaStatus status;
};

// The qualities that have a UA status of their own; any other falls back to its severity.
constexpr QualityPair kQualities[] = {
    {0xC0, status::kGood},
    {0xD8, status::kGoodLocalOverride},
    {0x40, status::kUncertain},
    {0x44, status::kUncertainLastUsableValue},
    {0x50, status::kUncertainSensorNotAccurate},
    {0x54, status::kUncertainEngineeringUnitsExceeded},
    {0x58, status::kUncertainSubNormal},
    {0x00, status::kBad},
    {0x04, status::kBadConfigurationError},
    {0x08, status::kBadNotConnected},
    {0x0C, status::kBadDeviceFailure},
    {0x10, status::kBadSensorFailure},
    {0x18, status::kBadNoCommunication},
    {0x1C, status::kBadOutOfService},
    {0x20, status::kBadWaitingForInitialData},
    // Bad, last known value: UA keeps no value with a bad status, and has no code of its own.
    {0x14, status::kBadOutOfService},
};

struct TypePair {
  VARTYPE vt;
  BuiltIn type;
};

// Array elements are looked up here too. A type without a row, such as VT_CY or VT_VARIANT, makes
// VariantToUa fail.
constexpr TypePair kVarTypes[] = {
    {VT_BOOL, BuiltIn::Boolean}, {VT_I1, BuiltIn::SByte},    {VT_UI1, BuiltIn::Byte},      {VT_I2, BuiltIn::Int16},
    {VT_UI2, BuiltIn::UInt16},   {VT_I4, BuiltIn::Int32},    {VT_INT, BuiltIn::Int32},     {VT_UI4, BuiltIn::UInt32},
    {VT_UINT, BuiltIn::UInt32},  {VT_I8, BuiltIn::Int64},    {VT_UI8, BuiltIn::UInt64},    {VT_R4, BuiltIn::Float},
    {VT_R8, BuiltIn::Double},    {VT_BSTR, BuiltIn::String}, {VT_DATE, BuiltIn::DateTime},
};

std::optional<BuiltIn> BuiltInOf(VARTYPE vt) {
  for (const TypePair& pair : kVarTypes) {
    if (pair.vt == vt) return pair.type;
  }
  return std::nullopt;
}

// One element at `data` of variant type `vt` as a UA scalar.
Scalar ElementToUa(VARTYPE vt, const void* data) {
  switch (vt) {
    case VT_BOOL: {
      VARIANT_BOOL v;
      // Copied rather than dereferenced, so `data` needs no particular alignment; the one-byte
      // types can be read directly.
      std::memcpy(&v, data, sizeof v);
      // Any nonzero VARIANT_BOOL counts as true, not only VARIANT_TRUE (-1).
      return v != VARIANT_FALSE;
    }
    case VT_I1:
      return *static_cast<const std::int8_t*>(data);
    case VT_UI1:
      return *static_cast<const std::uint8_t*>(data);
    case VT_I2: {
      std::int16_t v;
      std::memcpy(&v, data, sizeof v);
      return v;
    }
    case VT_UI2: {
      std::uint16_t v;
      std::memcpy(&v, data, sizeof v);
      return v;
    }
    case VT_I4:
    case VT_INT: {
      std::int32_t v;
      std::memcpy(&v, data, sizeof v);
      return v;
    }
    case VT_UI4:
    case VT_UINT: {
      std::uint32_t v;
      std::memcpy(&v, data, sizeof v);
      return v;
    }
    case VT_I8: {
      std::int64_t v;
      std::memcpy(&v, data, sizeof v);
      return v;
    }
    case VT_UI8: {
      std::uint64_t v;
      std::memcpy(&v, data, sizeof v);
      return v;
    }
    case VT_R4: {
      float v;
      std::memcpy(&v, data, sizeof v);
      return v;
    }
    case VT_R8: {
      double v;
      std::memcpy(&v, data, sizeof v);
      return v;
    }
    case VT_DATE: {
      double v;
      std::memcpy(&v, data, sizeof v);
      return OleDateToDateTime(v);
    }
    case VT_BSTR: {
      BSTR text;
      std::memcpy(&text, data, sizeof text);
      // A null BSTR stands for an empty string by convention, so it becomes an empty UA string and
      // not a null one.
      if (text == nullptr) return UaString(std::string());
      // SysStringLen gives the stored length, so a zero character inside the text does not end it.
      return UaString(nx::text::Utf16ToUtf8(std::u16string_view(text, SysStringLen(text))));
    }
    default:
      // VariantToUa does not get here, because it looks the type up in kVarTypes first.
      return std::monostate{};
  }
}

// A UA scalar of the tag's built-in type into the element at `data` of variant type `vt`;
// false for a string or date that cannot be held.
bool ElementFromUa(VARTYPE vt, const Scalar& value, void* data) {
  // Writes as many bytes as the argument's own type has, so each case must pass exactly the C type
  // that vt stands for.
  const auto put = [data](auto v) {
    std::memcpy(data, &v, sizeof v);
    return true;
  };
  // std::get throws if `value` holds another alternative, so the caller must have matched the
  // types before.
  switch (vt) {
    case VT_BOOL:
      return put(static_cast<VARIANT_BOOL>(std::get<bool>(value) ? VARIANT_TRUE : VARIANT_FALSE));
    case VT_I1:
      return put(std::get<std::int8_t>(value));
    case VT_UI1:
      return put(std::get<std::uint8_t>(value));
    case VT_I2:
      return put(std::get<std::int16_t>(value));
    case VT_UI2:
      return put(std::get<std::uint16_t>(value));
    case VT_I4:
      return put(std::get<std::int32_t>(value));
    case VT_UI4:
      return put(std::get<std::uint32_t>(value));
    case VT_R4:
      return put(std::get<float>(value));
    case VT_R8:
      return put(std::get<double>(value));
    case VT_DATE:
      return put(DateTimeToOleDate(std::get<std::int64_t>(value)));
    case VT_BSTR: {
      const UaString& text = std::get<UaString>(value);
      // A null UA string is written as an empty one; the tag cannot tell them apart.
      const std::u16string wide = nx::text::Utf8ToUtf16(text ? *text : std::string());
      BSTR copy = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
      if (copy == nullptr) return false;
      // The element now owns the BSTR, which is freed with the VARIANT or array that holds it.
      return put(copy);
    }
    default:
      return false;
  }
}

}  // namespace

std::optional<UaTypeOfTag> UaTypeOf(DATATYPE type) {
  const bool isArray = type >= DATATYPE_STRING_ARRAY && type <= DATATYPE_DATE_ARRAY;
  // Array types lie kArrayDataTypeOffset above their element types, so one switch serves both.
  const DATATYPE scalar = isArray ? static_cast<DATATYPE>(type - kArrayDataTypeOffset) : type;
  BuiltIn builtIn = BuiltIn::Null;
  switch (scalar) {
    case DATATYPE_STRING:
      builtIn = BuiltIn::String;
      break;
    case DATATYPE_BOOLEAN:
      builtIn = BuiltIn::Boolean;
      break;
    case DATATYPE_CHAR:
      builtIn = BuiltIn::SByte;
      break;
    case DATATYPE_BYTE:
      builtIn = BuiltIn::Byte;
      break;
    case DATATYPE_SHORT:
      builtIn = BuiltIn::Int16;
      break;
    case DATATYPE_WORD:
    // A BCD tag shares UInt16 with a WORD tag, so the UA type alone does not tell the two apart.
    case DATATYPE_BCD:
      builtIn = BuiltIn::UInt16;
      break;
    case DATATYPE_LONG:
      builtIn = BuiltIn::Int32;
      break;
    case DATATYPE_DWORD:
    case DATATYPE_LBCD:
      builtIn = BuiltIn::UInt32;
      break;
    case DATATYPE_FLOAT:
      builtIn = BuiltIn::Float;
      break;
    case DATATYPE_DOUBLE:
      builtIn = BuiltIn::Double;
      break;
    case DATATYPE_DATE:
      builtIn = BuiltIn::DateTime;
      break;
    default:
      return std::nullopt;
  }
  // The DataType nodes of the built-in types carry the built-in type's number.
  return UaTypeOfTag{builtIn, static_cast<std::uint32_t>(builtIn), isArray};
}

// On false, `out` is an empty Variant: it is reset first and filled only once the checks have
// passed.
bool VariantToUa(const VARIANT& value, Variant& out) {
  out = Variant{};
  // An empty VARIANT succeeds with a Null value, unlike an unsupported type.
  if (value.vt == VT_EMPTY) return true;
  if ((value.vt & VT_ARRAY) == 0) {
    const std::optional<BuiltIn> type = BuiltInOf(value.vt);
    if (!type || (value.vt & VT_BYREF) != 0) return false;
    // The value members of a VARIANT share one address, so &value.llVal points at whichever member
    // vt selects.
    out = Variant::Of(*type, ElementToUa(value.vt, &value.llVal));
    return true;
  }
  // Strips the array flag: 0x2002 (VT_ARRAY with VT_I2) leaves VT_I2, which maps to Int16.
  const VARTYPE element = value.vt & VT_TYPEMASK;
  const std::optional<BuiltIn> type = BuiltInOf(element);
  SAFEARRAY* array = value.parray;
  if (!type || (value.vt & VT_BYREF) != 0 || array == nullptr || array->cDims == 0) return false;
  const std::size_t count = SafeArrayElementCount(*array);
  // An array of no elements may lack a data pointer; the loop below then never touches it.
  if (count != 0 && array->pvData == nullptr) return false;
  out.type = *type;
  out.isArray = true;
  out.values.reserve(count);
  const auto* bytes = static_cast<const std::uint8_t*>(array->pvData);
  for (std::size_t index = 0; index < count; ++index)
    out.values.push_back(ElementToUa(element, bytes + index * array->cbElements));
  // UA lists a matrix's dimensions with the one that changes slowest first, as the
  // descriptor does.
  if (array->cDims > 1) {
    for (USHORT dim = 0; dim < array->cDims; ++dim)
      out.dimensions.push_back(static_cast<std::int32_t>(array->rgsabound[dim].cElements));
  }
  return true;
}

// `out` must be initialised on entry, since VariantClear frees what it holds. It stays empty on
// every failure; on success the caller owns the string or array in it and must clear it.
UaStatus UaToVariant(const Variant& value, DATATYPE type, VARIANT& out) {
  VariantClear(&out);
  const std::optional<UaTypeOfTag> expected = UaTypeOf(type);
  // Nothing is coerced: an Int32 for a DATATYPE_SHORT tag is refused, and so is a scalar for an
  // array tag.
  if (!expected || value.type != expected->type || value.isArray != expected->isArray) return status::kBadTypeMismatch;
  const VARTYPE vt = DataTypeToVarType(static_cast<DATATYPE>(expected->isArray ? type - kArrayDataTypeOffset : type));
  if (!value.isArray) {
    if (value.values.size() != 1) return status::kBadTypeMismatch;
    VARIANT scalar;
    VariantInit(&scalar);
    if (!ElementFromUa(vt, value.values[0], &scalar.llVal)) return status::kBadOutOfMemory;
    scalar.vt = vt;
    // A plain copy hands any BSTR over to `out`, so `scalar` must not be cleared.
    out = scalar;
    return status::kGood;
  }
  std::vector<SAFEARRAYBOUND> bounds;
  if (value.dimensions.empty()) {
    // Without dimensions the value is one-dimensional, with lower bound 0 and possibly no
    // elements.
    bounds.push_back({static_cast<ULONG>(value.values.size()), 0});
  } else {
    std::size_t product = 1;
    // SafeArrayCreate wants the fastest-changing dimension first and UA lists it last, so the
    // bounds go in backwards: {2, 3} becomes 3, 2, and the elements can then be copied straight
    // through in order.
    for (auto dim = value.dimensions.rbegin(); dim != value.dimensions.rend(); ++dim) {
      if (*dim < 0) return status::kBadTypeMismatch;
      product *= static_cast<std::size_t>(*dim);
      bounds.push_back({static_cast<ULONG>(*dim), 0});
    }
    if (product != value.values.size()) return status::kBadTypeMismatch;
  }
  SAFEARRAY* array = SafeArrayCreate(vt, static_cast<UINT>(bounds.size()), bounds.data());
  if (array == nullptr) return status::kBadOutOfMemory;
  auto* bytes = static_cast<std::uint8_t*>(array->pvData);
  for (std::size_t index = 0; index < value.values.size(); ++index) {
    if (!ElementFromUa(vt, value.values[index], bytes + index * array->cbElements)) {
      // Also frees the strings stored so far; the elements not yet reached are still null from
      // SafeArrayCreate.
      SafeArrayDestroy(array);
      return status::kBadOutOfMemory;
    }
  }
  out.vt = static_cast<VARTYPE>(vt | VT_ARRAY);
  out.parray = array;
  return status::kGood;
}

UaStatus StatusOfQuality(WORD quality) {
  // Drops the limit bits and the high byte. Quality 0x55 gives code 0x54 and limit 1, hence
  // kUncertainEngineeringUnitsExceeded with 0x100 set.
  const WORD code = static_cast<WORD>(quality & 0xFC);
  const UaStatus limit = static_cast<UaStatus>(quality & kLimitMask) << kUaLimitShift;
  for (const QualityPair& pair : kQualities) {
    if (pair.quality == code) return pair.status | limit;
  }
  switch (quality & kQualityMask) {
    case 0xC0:
      return status::kGood | limit;
    case 0x40:
      return status::kUncertain | limit;
    // Severity bits 0x80, which have no case above, count as bad too.
    default:
      return status::kBad | limit;
  }
}

// Not an exact inverse of StatusOfQuality: quality 0x14 becomes kBadOutOfService, which comes back
// as 0x1C.
WORD QualityOfStatus(UaStatus code) {
  const WORD limit = static_cast<WORD>((code & kUaLimitMask) >> kUaLimitShift);
  // Keeps severity and sub-code alone; with the limit bits left in, no limited status would match
  // a row.
  const UaStatus bare = code & 0xFFFF0000u;
  for (const QualityPair& pair : kQualities) {
    // Out of service answers for itself, never for the last known value that shares it.
    if (pair.status == bare && pair.quality != 0x14) return static_cast<WORD>(pair.quality | limit);
  }
  // Tested first, so a status with both top bits set is bad. Bad is quality 0x00, which leaves
  // just the limit bits.
  if ((code & 0x80000000u) != 0) return limit;
  if ((code & 0x40000000u) != 0) return static_cast<WORD>(0x40 | limit);
  return static_cast<WORD>(0xC0 | limit);
}

// Date 0 (1899-12-30) gives 109205 days, or 94353120000000000 ticks. NaN, infinities and dates up
// to the start of 1601 give 0.
DateTime OleDateToDateTime(double date) {
  const double ticks = (date + kOleEpochDays) * kTicksPerDay;
  if (!std::isfinite(ticks) || ticks <= 0) return 0;
  // Slightly below INT64_MAX (about 9.22e18), so llround never gets a value that does not fit.
  if (ticks >= 9.2e18) return INT64_MAX;
  return static_cast<DateTime>(std::llround(ticks));
}

// Nothing is clamped here: time 0 gives -109205. Near date 45000 a double steps by about six
// ticks, so a time may not survive a round trip exactly.
double DateTimeToOleDate(DateTime time) { return static_cast<double>(time) / kTicksPerDay - kOleEpochDays; }

}  // namespace nx::ua
