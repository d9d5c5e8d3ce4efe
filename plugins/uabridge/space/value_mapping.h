// How the server's values meet OPC UA: its data types as UA built-in types and DataType
// nodes, its VARIANT values as UA Variants and back, OPC qualities as UA status codes and
// back (severity, sub-status and limit bits), and FILETIME stamps, which count the same
// 100-nanosecond intervals since 1601 as a UA DateTime.
#pragma once

#include <cstdint>
#include <optional>

#include "common/values/datatype.h"
#include "platform/com/variant.h"
#include "plugins/uabridge/encoding/ua_types.h"

namespace nx::ua {

// A tag's type as UA shows it: the built-in type of its values, the DataType node
// (namespace 0) and whether the values are arrays (ValueRank 1) or scalars (-1).
struct UaTypeOfTag {
  BuiltIn type = BuiltIn::Null;
  std::uint32_t dataTypeId = 0;
  bool isArray = false;
};
// Empty for Default and codes that are no data type. BCD and LBCD show as the integers they
// travel as (UInt16, UInt32), Char as SByte, Date as DateTime.
std::optional<UaTypeOfTag> UaTypeOf(DATATYPE type);

// A value the server delivered, as a UA Variant; false for a type UA has no form for here
// (objects, by-reference values, currency and the like).
bool VariantToUa(const VARIANT& value, Variant& out);
// A value a client writes, as the VARIANT a tag of `type` takes: the Variant's built-in type
// and array form must be the tag's own (no conversion), else Bad_TypeMismatch. `out` is
// cleared first and owns what it holds afterwards.
UaStatus UaToVariant(const Variant& value, DATATYPE type, VARIANT& out);

UaStatus StatusOfQuality(WORD quality);
WORD QualityOfStatus(UaStatus status);

// OLE Automation dates (days since 1899-12-30) and UA DateTimes.
DateTime OleDateToDateTime(double date);
double DateTimeToOleDate(DateTime time);

}  // namespace nx::ua
