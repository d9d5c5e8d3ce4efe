#include "common/values/value_storage.h"

#include <cstring>

#include "common/values/datatype.h"

namespace nx::values {
namespace {

bool IsStringArray(VARTYPE vt) { return vt == (VT_ARRAY | VT_BSTR); }

BSTR StringElement(const CArrayDescriptor& array, std::size_t index) {
  BSTR element;
  std::memcpy(&element, static_cast<const BYTE*>(array.pvData) + index * sizeof(BSTR), sizeof(BSTR));
  return element;
}

void SetStringElement(CArrayDescriptor& array, std::size_t index, BSTR element) {
  std::memcpy(static_cast<BYTE*>(array.pvData) + index * sizeof(BSTR), &element, sizeof(BSTR));
}

// Whether the descriptor holds string elements that can be walked.
bool HasStringElements(const CArrayDescriptor& array) {
  return array.pvData != nullptr && array.cbElements == sizeof(BSTR);
}

void FreeStringElements(CArrayDescriptor& array) {
  if (!HasStringElements(array)) return;
  const std::size_t count = array.GetElementCount();
  for (std::size_t index = 0; index < count; ++index) {
    SysFreeString(StringElement(array, index));
    SetStringElement(array, index, nullptr);
  }
}

bool StringElementsEqual(const CArrayDescriptor& a, const CArrayDescriptor& b) {
  if (!HasStringElements(a) || !HasStringElements(b)) return a.IsEqual(b);
  const std::size_t count = a.GetElementCount();
  if (count != b.GetElementCount()) return false;
  for (std::size_t index = 0; index < count; ++index) {
    const BSTR first = StringElement(a, index);
    const BSTR second = StringElement(b, index);
    const UINT bytes = SysStringByteLen(first);
    if ((first == nullptr) != (second == nullptr) || bytes != SysStringByteLen(second)) return false;
    if (bytes != 0 && std::memcmp(first, second, bytes) != 0) return false;
  }
  return true;
}

}  // namespace

bool IsArrayValue(VARTYPE vt) { return (vt & (VT_ARRAY | VT_BYREF)) == VT_ARRAY; }

CArrayDescriptor* ArrayOf(const VARIANT& value) {
  return IsArrayValue(value.vt) ? CArrayDescriptor::FromSafeArray(value.parray) : nullptr;
}

void ClearValue(VARIANT& value) {
  if (value.vt == VT_BSTR) {
    CBstrBuffer buffer;
    buffer.Attach(value.bstrVal);
    buffer.Free();
  } else if (CArrayDescriptor* array = ArrayOf(value)) {
    if (IsStringArray(value.vt)) FreeStringElements(*array);
    delete array;
  }
  std::memset(static_cast<void*>(&value), 0, sizeof(VARIANT));
}

std::unique_ptr<CArrayDescriptor> CopyArray(const VARIANT& source) {
  const CArrayDescriptor* array = ArrayOf(source);
  if (array == nullptr) return nullptr;
  auto copy = std::make_unique<CArrayDescriptor>(*array);
  if (IsStringArray(source.vt)) DuplicateStringElements(*copy);
  return copy;
}

void AssignArray(VARIANT& target, const VARIANT& source) {
  CArrayDescriptor* array = ArrayOf(target);
  const CArrayDescriptor* from = ArrayOf(source);
  if (array == from) return;
  if (IsStringArray(target.vt)) FreeStringElements(*array);
  array->Assign(*from->AsSafeArray());
  if (IsStringArray(target.vt)) DuplicateStringElements(*array);
}

void AdoptArray(VARIANT& value, std::unique_ptr<CArrayDescriptor> array) {
  if (value.vt == VT_BSTR) {
    CBstrBuffer buffer;
    buffer.Attach(value.bstrVal);
    buffer.Free();
  }
  value.parray = array.release()->AsSafeArray();
  value.vt = static_cast<VARTYPE>(value.vt | VT_ARRAY);
}

void DuplicateStringElements(CArrayDescriptor& array) {
  if (!HasStringElements(array)) return;
  const std::size_t count = array.GetElementCount();
  for (std::size_t index = 0; index < count; ++index) {
    const BSTR original = StringElement(array, index);
    if (original == nullptr) continue;
    const BSTR copy = SysAllocStringLen(original, SysStringLen(original));
    if (copy == nullptr) {
      for (std::size_t rest = index; rest < count; ++rest) SetStringElement(array, rest, nullptr);
      FreeStringElements(array);
      throw -1;
    }
    SetStringElement(array, index, copy);
  }
}

bool ArraysEqual(const VARIANT& a, const VARIANT& b) {
  const CArrayDescriptor* first = ArrayOf(a);
  const CArrayDescriptor* second = ArrayOf(b);
  if (first == nullptr || second == nullptr) return first == second;
  return IsStringArray(a.vt) ? StringElementsEqual(*first, *second) : first->IsEqual(*second);
}

std::size_t ValueDataSize(const VARIANT& value) {
  if (IsArrayValue(value.vt)) {
    const CArrayDescriptor* array = ArrayOf(value);
    return array == nullptr ? 0 : array->GetByteSize();
  }
  if (value.vt == VT_BSTR) return SysStringByteLen(value.bstrVal);
  return GetVarTypeSize(value.vt);
}

void* ValueDataPtr(VARIANT& value) {
  if (IsArrayValue(value.vt)) {
    CArrayDescriptor* array = ArrayOf(value);
    return array == nullptr ? nullptr : array->pvData;
  }
  if (value.vt == VT_BSTR) return value.bstrVal;
  return GetVarTypeSize(value.vt) != 0 ? static_cast<void*>(&value.llVal) : nullptr;
}

}  // namespace nx::values
