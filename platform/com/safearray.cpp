#include "platform/com/safearray.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/com/variant.h"
#include "platform/com/vartype_info.h"

namespace {

using nx::com::ArrayElementSize;

// Arrays that record their element type carry it in the last four bytes of a 16-byte
// prefix before the descriptor, which keeps the descriptor 16-byte aligned.
constexpr std::size_t kVartypePrefix = 16;

std::size_t DescriptorBytes(UINT dims) { return offsetof(SAFEARRAY, rgsabound) + dims * sizeof(SAFEARRAYBOUND); }

// The bounds as an array of cDims entries (the declared member holds only the first).
SAFEARRAYBOUND* Bounds(SAFEARRAY* array) { return array->rgsabound; }

bool HasVartype(const SAFEARRAY* array) { return (array->fFeatures & FADF_HAVEVARTYPE) != 0; }

BYTE* BlockOf(SAFEARRAY* array) { return reinterpret_cast<BYTE*>(array) - (HasVartype(array) ? kVartypePrefix : 0); }

DWORD* VartypeSlot(SAFEARRAY* array) {
  return reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(array) - sizeof(DWORD));
}

// A zeroed descriptor for `dims` dimensions, with room for the element type when asked.
SAFEARRAY* AllocateDescriptor(UINT dims, bool withVartype) {
  const std::size_t prefix = withVartype ? kVartypePrefix : 0;
  auto* block = static_cast<BYTE*>(std::calloc(1, prefix + DescriptorBytes(dims)));
  if (block == nullptr) return nullptr;
  auto* array = reinterpret_cast<SAFEARRAY*>(block + prefix);
  array->cDims = static_cast<USHORT>(dims);
  if (withVartype) array->fFeatures = FADF_HAVEVARTYPE;
  return array;
}

void FreeDescriptor(SAFEARRAY* array) { std::free(BlockOf(array)); }

// Bytes of element data, or false when the element count times the size overflows.
bool DataBytes(SAFEARRAY* array, std::size_t& bytes) {
  std::size_t total = array->cbElements;
  for (UINT d = 0; d < array->cDims; ++d) {
    if (__builtin_mul_overflow(total, Bounds(array)[d].cElements, &total)) return false;
  }
  bytes = total;
  return true;
}

std::size_t ElementCount(SAFEARRAY* array) {
  std::size_t bytes = 0;
  return array->cbElements != 0 && DataBytes(array, bytes) ? bytes / array->cbElements : 0;
}

template <typename Element>
Element* Elements(SAFEARRAY* array) {
  return static_cast<Element*>(array->pvData);
}

// Frees what BSTR and VARIANT elements own; the elements become zero.
void ReleaseElements(SAFEARRAY* array) {
  if (array->pvData == nullptr) return;
  const std::size_t count = ElementCount(array);
  if ((array->fFeatures & FADF_BSTR) != 0) {
    for (std::size_t i = 0; i < count; ++i) {
      SysFreeString(Elements<BSTR>(array)[i]);
      Elements<BSTR>(array)[i] = nullptr;
    }
  } else if ((array->fFeatures & FADF_VARIANT) != 0) {
    for (std::size_t i = 0; i < count; ++i) VariantClear(&Elements<VARIANT>(array)[i]);
  }
}

void FreeArray(SAFEARRAY* array) {
  ReleaseElements(array);
  std::free(array->pvData);
  FreeDescriptor(array);
}

BSTR CopyString(BSTR string) {
  return string == nullptr ? nullptr
                           : SysAllocStringByteLen(reinterpret_cast<LPCSTR>(string), SysStringByteLen(string));
}

// Fills the zeroed data of `copy` with copies of the elements of `source`.
HRESULT CopyElements(SAFEARRAY* source, SAFEARRAY* copy, std::size_t bytes) {
  const std::size_t count = ElementCount(source);
  if ((source->fFeatures & FADF_BSTR) != 0) {
    for (std::size_t i = 0; i < count; ++i) {
      const BSTR element = Elements<BSTR>(source)[i];
      Elements<BSTR>(copy)[i] = CopyString(element);
      if (element != nullptr && Elements<BSTR>(copy)[i] == nullptr) return E_OUTOFMEMORY;
    }
  } else if ((source->fFeatures & FADF_VARIANT) != 0) {
    for (std::size_t i = 0; i < count; ++i) {
      const HRESULT hr = VariantCopy(&Elements<VARIANT>(copy)[i], &Elements<VARIANT>(source)[i]);
      if (FAILED(hr)) return hr;
    }
  } else if (bytes != 0) {
    std::memcpy(copy->pvData, source->pvData, bytes);
  }
  return S_OK;
}

// The address of the element at `indices`, or DISP_E_BADINDEX.
HRESULT ElementAddress(SAFEARRAY* array, const LONG* indices, BYTE*& element) {
  if (array->pvData == nullptr) return DISP_E_BADINDEX;
  // Descriptor order, slowest bound first; rgIndices runs the other way.
  std::size_t offset = 0;
  for (UINT d = 0; d < array->cDims; ++d) {
    const SAFEARRAYBOUND& bound = Bounds(array)[d];
    const LONGLONG index = static_cast<LONGLONG>(indices[array->cDims - 1 - d]) - bound.lLbound;
    if (index < 0 || index >= static_cast<LONGLONG>(bound.cElements)) return DISP_E_BADINDEX;
    offset = offset * bound.cElements + static_cast<std::size_t>(index);
  }
  element = static_cast<BYTE*>(array->pvData) + offset * array->cbElements;
  return S_OK;
}

HRESULT ReadBound(SAFEARRAY* array, UINT dim, const SAFEARRAYBOUND*& bound) {
  if (array == nullptr) return E_INVALIDARG;
  if (dim == 0 || dim > array->cDims) return DISP_E_BADINDEX;
  bound = &Bounds(array)[array->cDims - dim];
  return S_OK;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds) {
  const ULONG elementSize = ArrayElementSize(vt);
  if (elementSize == 0 || dims == 0 || dims > std::numeric_limits<USHORT>::max() || bounds == nullptr) {
    return nullptr;
  }
  SAFEARRAY* array = AllocateDescriptor(dims, true);
  if (array == nullptr) return nullptr;
  array->cbElements = elementSize;
  if (vt == VT_BSTR) array->fFeatures |= FADF_BSTR;
  if (vt == VT_VARIANT) array->fFeatures |= FADF_VARIANT;
  *VartypeSlot(array) = vt;
  std::reverse_copy(bounds, bounds + dims, Bounds(array));
  std::size_t bytes = 0;
  if (!DataBytes(array, bytes)) {
    FreeDescriptor(array);
    return nullptr;
  }
  if (bytes != 0) {
    array->pvData = std::calloc(1, bytes);
    if (array->pvData == nullptr) {
      FreeDescriptor(array);
      return nullptr;
    }
  }
  return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements) {
  SAFEARRAYBOUND bound{elements, lowerBound};
  return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (array == nullptr) return S_OK;
  if (array->cLocks != 0) return DISP_E_ARRAYISLOCKED;
  FreeArray(array);
  return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy) {
  if (copy == nullptr) return E_INVALIDARG;
  *copy = nullptr;
  if (array == nullptr) return S_OK;
  std::size_t bytes = 0;
  if (!DataBytes(array, bytes)) return E_INVALIDARG;
  SAFEARRAY* result = AllocateDescriptor(array->cDims, HasVartype(array));
  if (result == nullptr) return E_OUTOFMEMORY;
  result->fFeatures = array->fFeatures;
  result->cbElements = array->cbElements;
  if (HasVartype(array)) *VartypeSlot(result) = *VartypeSlot(array);
  std::memcpy(Bounds(result), Bounds(array), array->cDims * sizeof(SAFEARRAYBOUND));
  if (bytes != 0 && array->pvData != nullptr) {
    result->pvData = std::calloc(1, bytes);
    if (result->pvData == nullptr) {
      FreeDescriptor(result);
      return E_OUTOFMEMORY;
    }
    const HRESULT hr = CopyElements(array, result, bytes);
    if (FAILED(hr)) {
      FreeArray(result);
      return hr;
    }
  }
  *copy = result;
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) { return array == nullptr ? 0 : array->cDims; }

UINT SafeArrayGetElemsize(SAFEARRAY* array) { return array == nullptr ? 0 : array->cbElements; }

std::size_t SafeArrayElementCount(const SAFEARRAY& array) {
  std::size_t count = 1;
  for (USHORT d = 0; d < array.cDims; ++d) count *= array.rgsabound[d].cElements;
  return count;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* lowerBound) {
  const SAFEARRAYBOUND* bound = nullptr;
  const HRESULT hr = ReadBound(array, dim, bound);
  if (SUCCEEDED(hr)) {
    if (lowerBound == nullptr) return E_INVALIDARG;
    *lowerBound = bound->lLbound;
  }
  return hr;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* upperBound) {
  const SAFEARRAYBOUND* bound = nullptr;
  const HRESULT hr = ReadBound(array, dim, bound);
  if (SUCCEEDED(hr)) {
    if (upperBound == nullptr) return E_INVALIDARG;
    *upperBound = static_cast<LONG>(static_cast<LONGLONG>(bound->lLbound) + bound->cElements - 1);
  }
  return hr;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt) {
  if (array == nullptr || vt == nullptr) return E_INVALIDARG;
  if (HasVartype(array)) {
    *vt = static_cast<VARTYPE>(*VartypeSlot(array));
  } else if ((array->fFeatures & FADF_BSTR) != 0) {
    *vt = VT_BSTR;
  } else if ((array->fFeatures & FADF_VARIANT) != 0) {
    *vt = VT_VARIANT;
  } else {
    return E_INVALIDARG;
  }
  return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array) {
  if (array == nullptr) return E_INVALIDARG;
  ++array->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
  if (array == nullptr) return E_INVALIDARG;
  if (array->cLocks == 0) return E_UNEXPECTED;
  --array->cLocks;
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (array == nullptr || data == nullptr) return E_INVALIDARG;
  SafeArrayLock(array);
  *data = array->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) { return SafeArrayUnlock(array); }

HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* value) {
  if (array == nullptr || indices == nullptr || value == nullptr) return E_INVALIDARG;
  BYTE* element = nullptr;
  HRESULT hr = ElementAddress(array, indices, element);
  if (FAILED(hr)) return hr;
  if ((array->fFeatures & FADF_BSTR) != 0) {
    const BSTR string = *reinterpret_cast<BSTR*>(element);
    const BSTR copy = CopyString(string);
    if (string != nullptr && copy == nullptr) return E_OUTOFMEMORY;
    std::memcpy(value, &copy, sizeof(BSTR));
  } else if ((array->fFeatures & FADF_VARIANT) != 0) {
    auto* destination = static_cast<VARIANT*>(value);
    VariantInit(destination);
    hr = VariantCopy(destination, reinterpret_cast<VARIANT*>(element));
  } else {
    std::memcpy(value, element, array->cbElements);
  }
  return hr;
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* value) {
  if (array == nullptr || indices == nullptr) return E_INVALIDARG;
  BYTE* element = nullptr;
  const HRESULT hr = ElementAddress(array, indices, element);
  if (FAILED(hr)) return hr;
  if ((array->fFeatures & FADF_BSTR) != 0) {
    const auto string = static_cast<BSTR>(value);
    const BSTR copy = CopyString(string);
    if (string != nullptr && copy == nullptr) return E_OUTOFMEMORY;
    auto* slot = reinterpret_cast<BSTR*>(element);
    SysFreeString(*slot);
    *slot = copy;
    return S_OK;
  }
  if (value == nullptr) return E_INVALIDARG;
  if ((array->fFeatures & FADF_VARIANT) != 0) {
    return VariantCopy(reinterpret_cast<VARIANT*>(element), static_cast<VARIANT*>(value));
  }
  std::memcpy(element, value, array->cbElements);
  return S_OK;
}
