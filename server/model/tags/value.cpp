/*
 * Gives a VARIANT ownership of its string or array and a fixed type to convert to, leaving the
 * conversions themselves to nx::values. Setters wrap their input as a Number or a text and pass
 * the type an empty value should take; integer getters fetch one wide integer and narrow it.
 * Arrays are built completely before the value adopts them, so a throw while building leaves the
 * value as it was. Both constructors that copy go through the one assignment from a VARIANT, which
 * relies on vt being valid on entry.
 */
#include "server/model/tags/value.h"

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

// The server compares a real with 0.0, so NaN counts as non-zero.
constexpr NanTruth kNan = NanTruth::NonZero;

// Scalars of the numeric, Boolean and date types (and strings where allowed); never an
// array or a flagged type.
bool CanBecomeArray(VARTYPE vt, bool allowStrings) {
  // Refuses a flagged type such as VT_ARRAY | VT_I4 before the size of its base type is looked at.
  if ((vt & ~VT_TYPEMASK) != 0) return false;
  return GetVarTypeSize(vt) != 0 || (allowStrings && vt == VT_BSTR);
}

}  // namespace

CValue::CValue() : VARIANT{} {}

// The base is zeroed first because the assignment reads vt and would otherwise clear whatever the
// raw memory seemed to hold.
CValue::CValue(const VARIANT& source) : VARIANT{} { *this = source; }

CValue::CValue(const CValue& source) : VARIANT{} { *this = source; }

CValue::~CValue() { Clear(); }

// The cast picks the other overload; without it this operator would call itself without end.
CValue& CValue::operator=(const CValue& source) { return *this = static_cast<const VARIANT&>(source); }

CValue& CValue::operator=(const VARIANT& source) {
  if (&source == this) return *this;
  // Clearing also resets the type, which the string branch needs: SetString on a value still
  // marked VT_I4 would parse the text into a number. With equal types the storage is kept for
  // reuse.
  if (vt != VT_EMPTY && vt != source.vt) Clear();
  if (source.vt == VT_BSTR) {
    SetString(source.bstrVal);
  } else if (nx::values::IsArrayValue(source.vt)) {
    if (vt == source.vt && nx::values::ArrayOf(*this) != nullptr && nx::values::ArrayOf(source) != nullptr) {
      nx::values::AssignArray(*this, source);
    } else {
      // Copied before Clear, so that an array held here survives if the allocation throws.
      std::unique_ptr<CArrayDescriptor> copy = nx::values::CopyArray(source);
      Clear();
      vt = source.vt;
      // A source without a descriptor gives an array type with a null pointer, which the other
      // methods have to expect.
      parray = copy ? copy.release()->AsSafeArray() : nullptr;
    }
  } else {
    // Takes over vt along with the data, so a type that no setter fills, such as VT_CY, is copied
    // too.
    std::memcpy(static_cast<VARIANT*>(this), &source, sizeof(VARIANT));
  }
  return *this;
}

void CValue::Clear() { nx::values::ClearValue(*this); }

// The type argument counts only for an empty value. Otherwise the number is converted to the type
// already held, so SetLong(-1) on a VT_UI2 stores 65535.
void CValue::SetBool(bool value) { nx::values::SetNumber(*this, Number::Integer(value ? 1 : 0), VT_BOOL, kNan); }
void CValue::SetChar(std::int8_t value) { nx::values::SetNumber(*this, Number::Integer(value), VT_I1, kNan); }
void CValue::SetByte(BYTE value) { nx::values::SetNumber(*this, Number::Integer(value), VT_UI1, kNan); }
void CValue::SetWord(WORD value) { nx::values::SetNumber(*this, Number::Integer(value), VT_UI2, kNan); }
void CValue::SetShort(SHORT value) { nx::values::SetNumber(*this, Number::Integer(value), VT_I2, kNan); }
void CValue::SetLong(LONG value) { nx::values::SetNumber(*this, Number::Integer(value), VT_I4, kNan); }
void CValue::SetDWord(DWORD value) { nx::values::SetNumber(*this, Number::Integer(value), VT_UI4, kNan); }
void CValue::SetFloat(float value) { nx::values::SetNumber(*this, Number::Real(value), VT_R4, kNan); }
void CValue::SetDouble(double value) { nx::values::SetNumber(*this, Number::Real(value), VT_R8, kNan); }

void CValue::SetFileTime(const FILETIME& time) {
  nx::values::SetNumber(*this, Number::Real(FileTimeToDate(time)), VT_DATE, kNan);
}

void CValue::SetString(const WCHAR* text) { nx::values::SetText(*this, text); }
void CValue::SetStringA(const char* text) { nx::values::SetAnsiText(*this, text); }

void CValue::SetStringArray(const CStringArray& texts) {
  CArrayDescriptor* array = nx::values::ArrayOf(*this);
  const auto count = static_cast<std::size_t>(texts.GetSize());
  // Everything is checked before the first element is written, so a refusal here changes nothing.
  if (vt != (VT_ARRAY | VT_BSTR) || array == nullptr || array->pvData == nullptr || array->cbElements != sizeof(BSTR) ||
      array->GetElementCount() < count) {
    throw -1;
  }
  auto* elements = static_cast<BSTR*>(array->pvData);
  for (std::size_t index = 0; index < count; ++index) {
    // Allocated before the old string is freed, so that a failure never leaves a freed pointer in
    // the array. The old element may be null, which SysFreeString accepts.
    const BSTR copy = SysAllocString(texts.GetAt(static_cast<INT_PTR>(index)));
    if (copy == nullptr) throw -1;
    SysFreeString(elements[index]);
    elements[index] = copy;
  }
}

void CValue::CheckArrayable(bool allowStrings) const {
  if (!CanBecomeArray(vt, allowStrings)) throw -1;
}

void CValue::CreateArray(DWORD count, const void* data) {
  CheckArrayable(true);
  const WORD elementSize = vt == VT_BSTR ? sizeof(BSTR) : static_cast<WORD>(GetVarTypeSize(vt));
  auto array = std::make_unique<CArrayDescriptor>();
  array->Init(count, elementSize, data);
  // Init has copied just the string pointers. They are replaced by duplicates before the value
  // owns the array, or the caller and the value would both free the same strings.
  if (vt == VT_BSTR) nx::values::DuplicateStringElements(*array);
  nx::values::AdoptArray(*this, std::move(array));
}

void CValue::CreateArray2D(WORD rows, WORD columns, const void* data) {
  // Strings are refused because nothing below duplicates them, as CreateArray does.
  CheckArrayable(false);
  auto array = std::make_unique<CArrayDescriptor>();
  array->Init2D(rows, columns, static_cast<WORD>(GetVarTypeSize(vt)), data);
  nx::values::AdoptArray(*this, std::move(array));
}

bool CValue::GetBool() const { return nx::values::IsValueNonZero(*this, kNan); }
// The narrowing casts keep the low bits: the text "300.9" gives 300, and as a byte 300 - 256 = 44.
BYTE CValue::GetByte() const { return static_cast<BYTE>(nx::values::IntegerOf(*this)); }
WORD CValue::GetWord() const { return static_cast<WORD>(nx::values::IntegerOf(*this)); }
LONG CValue::GetLong() const { return static_cast<LONG>(nx::values::IntegerOf(*this)); }
DWORD CValue::GetDWord() const { return static_cast<DWORD>(nx::values::IntegerOf(*this)); }
double CValue::GetDouble() const { return nx::values::RealOf(*this); }

std::size_t CValue::GetElementCount() const {
  if (!nx::values::IsArrayValue(vt)) return 1;
  const CArrayDescriptor* array = nx::values::ArrayOf(*this);
  // An array type without a descriptor has no elements, whereas an empty value still counts as
  // one.
  return array == nullptr ? 0 : array->GetElementCount();
}

std::size_t CValue::GetDataSize() const { return nx::values::ValueDataSize(*this); }

void* CValue::GetDataPtr() { return nx::values::ValueDataPtr(*this); }

bool CValue::IsEqual(const CValue& other) const {
  if (vt != other.vt) return false;
  if (nx::values::IsArrayValue(vt)) return nx::values::ArraysEqual(*this, other);
  switch (vt) {
    // Signed and unsigned types can share a comparison, because vt is already known to match and
    // equal bits then mean equal numbers.
    case VT_I1:
    case VT_UI1:
      return bVal == other.bVal;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      return uiVal == other.uiVal;
    case VT_I4:
    case VT_UI4:
      return ulVal == other.ulVal;
    case VT_R4:
      // Compared as numbers, so NaN differs even from itself and -0.0 equals 0.0.
      return fltVal == other.fltVal;
    case VT_R8:
      return dblVal == other.dblVal;
    case VT_DATE:
      return date == other.date;
    case VT_BSTR: {
      CBstrBuffer buffer;
      buffer.Attach(bstrVal);
      // Two null strings are equal, but a null and an empty one are not.
      return buffer.IsEqual(other.bstrVal);
    }
    default:
      // VT_EMPTY ends up here, so comparing two empty values gives false; callers have to test vt
      // for that.
      return false;
  }
}

void CValue::ValueToText(const VARIANT& value, CString& result) { nx::values::ValueToText(value, result); }

DATE CValue::FileTimeToDate(const FILETIME& time) { return nx::values::FileTimeToDate(time); }
