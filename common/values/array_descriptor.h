// The descriptor of an array value with its element data, laid out as a SAFEARRAY with
// room for two bounds, so that a VARIANT's parray can point at it. The descriptor and its
// data are two blocks from the C heap (malloc/free), as the system's array functions
// expect. Elements lie row by row (all columns of row 0, then row 1), so the system's array
// functions see the columns as dimension 1 and the rows as dimension 2.
//
// Shape: one dimension holds its elements in the first bound; two dimensions hold the
// rows in the first bound and the columns in the second. Lower bounds are always 0,
// features always FADF_FIXEDSIZE and the lock count 0.
//
// Allocation failures throw the int -1.
#pragma once

#include <cstddef>

#include "platform/com/safearray.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CArrayDescriptor {
 public:
  // The descriptor itself comes from the C heap, all fields zero.
  static void* operator new(std::size_t size);
  static void operator delete(void* block);

  CArrayDescriptor() = default;
  // Copies the shape (the second bound only when there are two dimensions) and the
  // element data of any array in the SAFEARRAY layout.
  explicit CArrayDescriptor(const SAFEARRAY& source);
  CArrayDescriptor(const CArrayDescriptor& source);
  CArrayDescriptor& operator=(const CArrayDescriptor&) = delete;
  ~CArrayDescriptor() { FreeData(); }

  // The descriptor as the system's array functions see it.
  SAFEARRAY* AsSafeArray() { return reinterpret_cast<SAFEARRAY*>(this); }
  const SAFEARRAY* AsSafeArray() const { return reinterpret_cast<const SAFEARRAY*>(this); }
  static CArrayDescriptor* FromSafeArray(SAFEARRAY* array) { return reinterpret_cast<CArrayDescriptor*>(array); }
  static const CArrayDescriptor* FromSafeArray(const SAFEARRAY* array) {
    return reinterpret_cast<const CArrayDescriptor*>(array);
  }

  // One dimension of `count` elements of `elementSize` bytes, zeroed, then filled from
  // `data` when given. Any previous data is freed.
  void Init(DWORD count, WORD elementSize, const void* data = nullptr);
  // Two dimensions rows x columns when rows is 2 or more, else one dimension of columns.
  void Init2D(WORD rows, WORD columns, WORD elementSize, const void* data = nullptr);
  // Takes the source's shape and bytes; the data block is replaced only when it is
  // smaller than the source's data.
  void Assign(const SAFEARRAY& source);

  // A zeroed data block of `bytes` bytes in place of the current one.
  void AllocData(std::size_t bytes);
  void FreeData();

  std::size_t GetElementCount() const;
  std::size_t GetByteSize() const { return GetElementCount() * cbElements; }
  DWORD GetRows() const { return cDims < 2 ? 1 : rgsabound[0].cElements; }
  DWORD GetColumns() const { return cDims < 2 ? rgsabound[0].cElements : rgsabound[1].cElements; }

  // Elements row by row, a tab between the elements of a row, CR LF after each row. An
  // element's text follows its size and type (`elementType`, VT_ARRAY set aside): 1 byte
  // "%u" for VT_UI1 else "%d"; 2 bytes "%d" for VT_I2 else "%u"; 4 bytes "%d" for VT_I4,
  // "%G" for VT_R4, else "%u"; 8 bytes "%G" of the double. Elements of VT_BSTR arrays are
  // strings and give their text.
  void ToText(CString& result, VARTYPE elementType) const;
  // Both without data, or equal byte sizes and equal bytes; the shapes are not compared.
  bool IsEqual(const CArrayDescriptor& other) const;

  // The SAFEARRAY fields, in its order.
  USHORT cDims = 0;
  USHORT fFeatures = 0;
  ULONG cbElements = 0;
  ULONG cLocks = 0;
  void* pvData = nullptr;
  SAFEARRAYBOUND rgsabound[2] = {};

 private:
  void SetShape(USHORT dims, ULONG first, ULONG second, ULONG elementSize);
  void CopyDataFrom(const SAFEARRAY& source);
};

static_assert(offsetof(CArrayDescriptor, cDims) == offsetof(SAFEARRAY, cDims));
static_assert(offsetof(CArrayDescriptor, fFeatures) == offsetof(SAFEARRAY, fFeatures));
static_assert(offsetof(CArrayDescriptor, cbElements) == offsetof(SAFEARRAY, cbElements));
static_assert(offsetof(CArrayDescriptor, cLocks) == offsetof(SAFEARRAY, cLocks));
static_assert(offsetof(CArrayDescriptor, pvData) == offsetof(SAFEARRAY, pvData));
static_assert(offsetof(CArrayDescriptor, rgsabound) == offsetof(SAFEARRAY, rgsabound));
