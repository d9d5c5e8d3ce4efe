// The read (raw to scaled) and write (scaled to raw) conversions of a scaling, for scalar
// values and element by element for arrays. Both directions clamp the input to its range,
// apply the formula, round half away from zero for integer targets and negate last; the
// number then goes into the target type by truncation toward zero.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "common/values/array_descriptor.h"
#include "common/values/number.h"
#include "common/values/value_storage.h"
#include "server/model/tags/data_type_forms.h"
#include "server/model/tags/scaling.h"

namespace {

using nx::model::ScalarDataType;

bool IsIntegerDataType(DATATYPE scalar) {
  switch (scalar) {
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_BCD:
    case DATATYPE_LBCD:
      return true;
    default:
      return false;
  }
}

// x's place in the range from `low` to `high` (0 at low, 1 at high); 0 for an empty range.
double FractionOf(double x, double low, double high) {
  const double span = high - low;
  return span == 0.0 ? 0.0 : (x - low) / span;
}

// One direction of a scaling: the input range with its clamps, the output range, the
// formula and the output's data type.
class Mapping {
 public:
  static Mapping Read(const CScaling& s) { return Mapping(s, true, ScalarDataType(s.ScaledDataType)); }
  static Mapping Write(const CScaling& s, DATATYPE rawType) { return Mapping(s, false, ScalarDataType(rawType)); }

  DATATYPE Target() const { return m_target; }

  // The output for input x, before its storage into the target type.
  double Apply(double x) const {
    if (m_scaling.ClampLow && x < m_inLow) x = m_inLow;
    if (m_scaling.ClampHigh && x > m_inHigh) x = m_inHigh;
    double y = m_reading ? ReadFormula(x) : WriteFormula(x);
    if (IsIntegerDataType(m_target)) y += y >= 0.0 ? 0.5 : -0.5;
    return m_scaling.NegateValue ? -y : y;
  }

 private:
  Mapping(const CScaling& s, bool reading, DATATYPE target)
      : m_scaling(s),
        m_reading(reading),
        m_target(target),
        m_inLow(reading ? s.RawLow : s.ScaledLow),
        m_inHigh(reading ? s.RawHigh : s.ScaledHigh) {}

  double ReadFormula(double x) const {
    if (m_scaling.Type == CScaling::kSquareRoot) {
      return std::sqrt(FractionOf(x, m_scaling.RawLow, m_scaling.RawHigh)) *
                 (m_scaling.ScaledHigh - m_scaling.ScaledLow) +
             m_scaling.ScaledLow;
    }
    const double rawSpan = m_scaling.RawHigh - m_scaling.RawLow;
    const double slope = rawSpan == 0.0 ? 0.0 : (m_scaling.ScaledHigh - m_scaling.ScaledLow) / rawSpan;
    return (x - m_scaling.RawLow) * slope + m_scaling.ScaledLow;
  }

  double WriteFormula(double x) const {
    const double t = FractionOf(x, m_scaling.ScaledLow, m_scaling.ScaledHigh);
    const double rawSpan = m_scaling.RawHigh - m_scaling.RawLow;
    return m_scaling.Type == CScaling::kSquareRoot ? rawSpan * t * t + m_scaling.RawLow
                                                   : t * rawSpan + m_scaling.RawLow;
  }

  const CScaling& m_scaling;
  bool m_reading;
  DATATYPE m_target;
  double m_inLow;
  double m_inHigh;
};

// An array element by its variant type; nothing for types that do not hold a number here.
bool ReadElement(const BYTE* at, std::size_t size, VARTYPE vt, double& out) {
  if (size < GetVarTypeSize(vt)) return false;
  switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_R4:
    case VT_R8: {
      const nx::values::Number n = nx::values::LoadNumberAt(at, vt);
      out = n.isReal ? n.real : static_cast<double>(n.integer);
      return true;
    }
    default:
      return false;
  }
}

template <typename T>
void Put(BYTE* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

// Stores a result into an element of the target type; other types leave it zero.
void WriteElement(BYTE* at, DATATYPE target, double y) {
  const std::int64_t whole = nx::values::TruncateToInt64(y);
  switch (target) {
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      Put(at, static_cast<std::uint8_t>(whole));
      break;
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      Put(at, static_cast<std::uint16_t>(whole));
      break;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_LBCD:
      Put(at, static_cast<std::uint32_t>(whole));
      break;
    case DATATYPE_FLOAT:
      Put(at, nx::values::NarrowToFloat(y));
      break;
    case DATATYPE_DOUBLE:
      Put(at, y);
      break;
    default:
      break;
  }
}

// A new array of the target type and the source's shape, each element mapped; an element
// that holds no number maps from `unreadable`.
std::unique_ptr<CArrayDescriptor> MapArray(const CArrayDescriptor& source, VARTYPE sourceType, const Mapping& mapping,
                                           double unreadable) {
  const WORD size = static_cast<WORD>(GetDataTypeSize(mapping.Target()));
  auto result = std::make_unique<CArrayDescriptor>();
  const DWORD rows = source.GetRows();
  const DWORD columns = source.GetColumns();
  if (source.cDims == 2 && rows <= 0xFFFF && columns <= 0xFFFF) {
    result->Init2D(static_cast<WORD>(rows), static_cast<WORD>(columns), size);
  } else {
    result->Init(static_cast<DWORD>(source.GetElementCount()), size);
  }
  const std::size_t count = result->GetElementCount();
  const auto* in = static_cast<const BYTE*>(source.pvData);
  auto* out = static_cast<BYTE*>(result->pvData);
  for (std::size_t i = 0; i < count && in != nullptr; ++i) {
    double x = unreadable;
    ReadElement(in + i * source.cbElements, source.cbElements, sourceType, x);
    WriteElement(out + i * size, mapping.Target(), mapping.Apply(x));
  }
  return result;
}

// Converts a value in place into the mapping's target type.
void Convert(CValue& value, const Mapping& mapping, double unreadable) {
  const VARTYPE targetType = DataTypeToVarType(mapping.Target());
  if (!nx::values::IsArrayValue(value.vt)) {
    const double y = mapping.Apply(value.GetDouble());
    value.Clear();
    value.vt = targetType;
    value.SetDouble(y);
    return;
  }
  const CArrayDescriptor* source = nx::values::ArrayOf(value);
  // Without a source array, or into a type that has no elements of its own (String,
  // Default), there is nothing to convert.
  if (source == nullptr || GetDataTypeSize(mapping.Target()) == 0) return;
  std::unique_ptr<CArrayDescriptor> result =
      MapArray(*source, static_cast<VARTYPE>(value.vt & VT_TYPEMASK), mapping, unreadable);
  value.Clear();
  value.vt = static_cast<VARTYPE>(targetType | VT_ARRAY);
  value.parray = result.release()->AsSafeArray();
}

bool Converts(LONG type) { return type == CScaling::kLinear || type == CScaling::kSquareRoot; }

}  // namespace

void CScaling::RawToScaled(CValue& value) const {
  if (Converts(Type)) Convert(value, Mapping::Read(*this), RawLow);
}

bool CScaling::ScaledToRaw(CValue& value, DATATYPE rawType) const {
  if (!Converts(Type)) return false;
  Convert(value, Mapping::Write(*this, rawType), 0.0);
  return true;
}
