/*
 * Compares scalings, checks them against a raw type and maps scaling types to texts and back.
 * Validate reports the first rule that fails, so the order of its tests decides which code a
 * scaling with several faults gets. Both name functions use one table whose positions are the
 * ScalingType values.
 */
#include "server/model/tags/scaling.h"

#include <array>

#include "platform/text/compare.h"
#include "server/model/driver_host/enumeration_names.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/tags/data_type_forms.h"

namespace {

using nx::model::ScalarDataType;

// Relies on the order of the DATATYPE values: whatever lies from DATATYPE_CHAR to DATATYPE_DOUBLE
// counts as numeric.
bool IsNumericScaledType(DATATYPE scalar) { return scalar >= DATATYPE_CHAR && scalar <= DATATYPE_DOUBLE; }

// The three type texts, loaded once and kept.
const std::array<CString, 3>& TypeNames() {
  namespace host = nx::model::host;
  // The order must match kNone, kLinear, kSquareRoot, since callers index with the type.
  static const std::array<CString, 3> names{host::ServerText(host::kTextNone),
                                            host::ServerText(host::kTextScalingLinear),
                                            host::ServerText(host::kTextScalingSquareRoot)};
  return names;
}

}  // namespace

bool CScaling::operator==(const CScaling& other) const {
  // A scaling with a NaN in one of its doubles equals nothing, not even itself.
  return Type == other.Type && ScaledDataType == other.ScaledDataType && RawLow == other.RawLow &&
         RawHigh == other.RawHigh && ScaledLow == other.ScaledLow && ScaledHigh == other.ScaledHigh &&
         ClampLow == other.ClampLow && ClampHigh == other.ClampHigh && NegateValue == other.NegateValue &&
         Units == other.Units;
}

bool CScaling::Validate(DATATYPE rawType, int* code) const {
  const auto result = [code](ValidationCode value) {
    if (code != nullptr) *code = value;
    return value == kValid;
  };
  if (Type == kNone) return result(kValid);
  // An array tag is judged by its element type, as its elements are scaled one by one.
  const DATATYPE raw = ScalarDataType(rawType);
  if (raw == DATATYPE_STRING || raw == DATATYPE_BOOLEAN || raw == DATATYPE_DEFAULT) {
    return result(kRawTypeNotScalable);
  }
  // The negated form also refuses NaN limits, for which every comparison is false; RawLow >=
  // RawHigh would let them through. Equal limits are refused too.
  if (!(RawLow < RawHigh) || RawLow < GetDataTypeMin(raw) || RawHigh > GetDataTypeMax(raw)) {
    return result(kBadRawRange);
  }
  if (!(ScaledLow < ScaledHigh)) return result(kBadScaledRange);
  const DATATYPE scaled = ScalarDataType(ScaledDataType);
  // Comes before the limit test below, which needs a numeric type to look up the minimum and
  // maximum.
  if (!IsNumericScaledType(scaled)) return result(kBadScaledType);
  if (ScaledLow < GetDataTypeMin(scaled) || ScaledHigh > GetDataTypeMax(scaled)) return result(kBadScaledRange);
  return result(kValid);
}

CString CScaling::GetScalingTypeName(LONG type) {
  // Keeps the index inside the three-entry table.
  if (type < kNone || type > kSquareRoot) return CString();
  return TypeNames()[static_cast<std::size_t>(type)];
}

LONG CScaling::GetScalingTypeFromName(const WCHAR* name) {
  if (name == nullptr) return kNone;
  // The text for none needs no comparison, because it and an unknown text both end in kNone.
  for (LONG type : {kLinear, kSquareRoot}) {
    if (nx::text::CompareNoCase(name, static_cast<const WCHAR*>(TypeNames()[type])) == 0) return type;
  }
  return kNone;
}
