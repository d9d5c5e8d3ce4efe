#include "drivers/vallib_3/variant_value.h"

#include <cstring>
#include <memory>

#include "common/values/array_descriptor.h"
#include "common/values/datatype.h"
#include "common/values/number.h"
#include "common/values/value_setters.h"
#include "common/values/value_storage.h"
#include "common/values/value_text.h"

using nx::values::NanTruth;
using nx::values::Number;

namespace {

// The framework reads a NaN as zero.
constexpr NanTruth kNan = NanTruth::Zero;

// The ten element types of numeric arrays.
bool IsNumericElementType(VARTYPE vt) { return GetVarTypeSize(vt) != 0 && (vt & ~VT_TYPEMASK) == 0; }

// Masks an integer to the width of its type, as an unsigned reading of its bits.
Number AsUnsigned(const Number& number, UINT size) {
  if (number.isReal || size >= sizeof(std::int64_t)) return number;
  return Number::Integer(number.integer & ((std::int64_t{1} << (8 * size)) - 1));
}

}  // namespace

CVariantValue::CVariantValue() : VARIANT{} {}

CVariantValue::CVariantValue(const CVariantValue& source) : VARIANT{} { Copy(source); }

CVariantValue& CVariantValue::operator=(const CVariantValue& source) {
  Copy(source);
  return *this;
}

CVariantValue::~CVariantValue() { Clear(); }

void CVariantValue::Clear() { nx::values::ClearValue(*this); }

void CVariantValue::Copy(const VARIANT& source) {
  if (&source == this) return;
  Clear();
  if (source.vt == VT_BSTR) {
    vt = VT_BSTR;
    if (source.bstrVal != nullptr) {
      nx::values::UpdateString(*this, [&source](CBstrBuffer& buffer) { buffer.Assign(source.bstrVal); });
    }
  } else if (nx::values::IsArrayValue(source.vt)) {
    std::unique_ptr<CArrayDescriptor> copy = nx::values::CopyArray(source);
    vt = source.vt;
    parray = copy ? copy.release()->AsSafeArray() : nullptr;
  } else {
    std::memcpy(static_cast<VARIANT*>(this), &source, sizeof(VARIANT));
  }
}

std::size_t CVariantValue::GetDataSize() const { return nx::values::ValueDataSize(*this); }

void* CVariantValue::GetDataPtr() { return nx::values::ValueDataPtr(*this); }

void CVariantValue::CreateArray(WORD rows, WORD columns, const void* data) {
  if (!IsNumericElementType(vt)) throw -1;
  auto array = std::make_unique<CArrayDescriptor>();
  array->Init2D(rows, columns, static_cast<WORD>(GetVarTypeSize(vt)), data);
  nx::values::AdoptArray(*this, std::move(array));
}

void CVariantValue::ChangeArrayType(VARTYPE elementType) {
  const CArrayDescriptor* array = nx::values::ArrayOf(*this);
  const auto oldType = static_cast<VARTYPE>(vt & ~VT_ARRAY);
  if (array == nullptr || !IsNumericElementType(oldType) || !IsNumericElementType(elementType)) throw -1;
  const UINT oldSize = GetVarTypeSize(oldType);
  const UINT newSize = GetVarTypeSize(elementType);
  if (oldSize == newSize && oldType != VT_R4 && elementType != VT_R4) {
    vt = static_cast<VARTYPE>(elementType | VT_ARRAY);
    return;
  }
  const std::size_t count = array->GetElementCount();
  auto converted = std::make_unique<CArrayDescriptor>();
  converted->Init(static_cast<DWORD>(count), static_cast<WORD>(newSize));
  converted->cDims = array->cDims;
  converted->rgsabound[0] = array->rgsabound[0];
  converted->rgsabound[1] = array->rgsabound[1];
  const auto* from = static_cast<const BYTE*>(array->pvData);
  auto* to = static_cast<BYTE*>(converted->pvData);
  for (std::size_t index = 0; from != nullptr && index < count; ++index) {
    const Number element = AsUnsigned(nx::values::LoadNumberAt(from + index * oldSize, oldType), oldSize);
    nx::values::StoreNumberAt(to + index * newSize, elementType, element);
  }
  delete nx::values::ArrayOf(*this);
  parray = converted.release()->AsSafeArray();
  vt = static_cast<VARTYPE>(elementType | VT_ARRAY);
}

void CVariantValue::SetBool(BOOL value) { nx::values::SetNumber(*this, Number::Integer(value), VT_BOOL, kNan); }
void CVariantValue::SetChar(std::int8_t value) { nx::values::SetNumber(*this, Number::Integer(value), VT_I1, kNan); }
void CVariantValue::SetByte(BYTE value) { nx::values::SetNumber(*this, Number::Integer(value), VT_UI1, kNan); }
void CVariantValue::SetShort(SHORT value) { nx::values::SetNumber(*this, Number::Integer(value), VT_I2, kNan); }
void CVariantValue::SetWord(WORD value) { nx::values::SetNumber(*this, Number::Integer(value), VT_UI2, kNan); }
void CVariantValue::SetLong(LONG value) { nx::values::SetNumber(*this, Number::Integer(value), VT_I4, kNan); }
void CVariantValue::SetDWord(DWORD value) { nx::values::SetNumber(*this, Number::Integer(value), VT_UI4, kNan); }
void CVariantValue::SetFloat(float value) { nx::values::SetNumber(*this, Number::Real(value), VT_R4, kNan); }
void CVariantValue::SetDouble(double value) { nx::values::SetNumber(*this, Number::Real(value), VT_R8, kNan); }

void CVariantValue::SetFileTime(const FILETIME& time) {
  nx::values::SetNumber(*this, Number::Real(nx::values::FileTimeToDate(time)), VT_DATE, kNan);
}

void CVariantValue::SetString(const WCHAR* text) { nx::values::SetText(*this, text); }
void CVariantValue::SetStringA(const char* text) { nx::values::SetAnsiText(*this, text); }

bool CVariantValue::GetBool() const { return nx::values::IsValueNonZero(*this, kNan); }
std::int8_t CVariantValue::GetChar() const { return static_cast<std::int8_t>(nx::values::IntegerOf(*this)); }
BYTE CVariantValue::GetByte() const { return static_cast<BYTE>(nx::values::IntegerOf(*this)); }
SHORT CVariantValue::GetShort() const { return static_cast<SHORT>(nx::values::IntegerOf(*this)); }
WORD CVariantValue::GetWord() const { return static_cast<WORD>(nx::values::IntegerOf(*this)); }
LONG CVariantValue::GetLong() const { return static_cast<LONG>(nx::values::IntegerOf(*this)); }
DWORD CVariantValue::GetDWord() const { return static_cast<DWORD>(nx::values::IntegerOf(*this)); }
float CVariantValue::GetFloat() const { return nx::values::NarrowToFloat(nx::values::RealOf(*this)); }
double CVariantValue::GetDouble() const { return nx::values::RealOf(*this); }

void CVariantValue::ValueToText(const VARIANT& value, CString& result) { nx::values::ValueToText(value, result); }
