// Arrays of OLE Automation values (SAFEARRAY): a descriptor with the element size, a lock
// count, a pointer to the element data and one bound per dimension.
//
// Dimension order, as OLE Automation documents it: dimensions are numbered from 1 in the
// order SafeArrayCreate is given their bounds (dimension 1 is the left-most, as in a(1 To 2,
// 1 To 3)). Elements lie with the left-most dimension changing fastest. The descriptor keeps
// rgsabound[] in reverse order: rgsabound[cDims - 1] is dimension 1 and rgsabound[0] the
// right-most dimension, so that in descriptor order the last bound changes fastest. Index
// vectors run the other way: rgIndices[0] is the index of dimension 1 (the least
// significant, the right-most bound of the descriptor), rgIndices[cDims - 1] that of the
// left-most bound of the descriptor.
//
// A two-dimensional array built by hand with rows in rgsabound[0], columns in rgsabound[1]
// and its elements row by row is therefore read through these functions as dimension 1 =
// columns, dimension 2 = rows, and indexed as {column, row}.
//
// Descriptors and element data come from the C heap (malloc/free) in two blocks, so a
// descriptor built by hand in this layout with malloc can be read, copied and destroyed
// here. Arrays made by SafeArrayCreate also record their element type, in the four bytes
// before the descriptor (FADF_HAVEVARTYPE).
#pragma once

#include <cstddef>

#include "platform/com/bstr.h"
#include "platform/com/vartype.h"

struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};
using LPSAFEARRAYBOUND = SAFEARRAYBOUND*;

struct SAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  void* pvData;
  SAFEARRAYBOUND rgsabound[1];  // cDims bounds; the descriptor is allocated to hold them all
};
using LPSAFEARRAY = SAFEARRAY*;

inline constexpr USHORT FADF_FIXEDSIZE = 0x0010;
inline constexpr USHORT FADF_HAVEVARTYPE = 0x0080;
inline constexpr USHORT FADF_BSTR = 0x0100;
inline constexpr USHORT FADF_VARIANT = 0x0800;

// Element types: VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_INT, VT_UINT, VT_I8, VT_UI8,
// VT_R4, VT_R8, VT_CY, VT_DATE, VT_BSTR, VT_ERROR, VT_BOOL, VT_VARIANT. Elements start zero.
// Null for any other type, no dimensions, or a size that does not fit in memory.
// `bounds` lists dimension 1 first; the descriptor stores them in reverse order.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements);
// Frees BSTR elements and clears VARIANT elements, then the data and the descriptor.
// Null is S_OK; a locked array gives DISP_E_ARRAYISLOCKED and stays as it is.
HRESULT SafeArrayDestroy(SAFEARRAY* array);
// A deep copy (BSTR and VARIANT elements duplicated), unlocked; a null array copies to null.
HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy);

UINT SafeArrayGetDim(SAFEARRAY* array);
UINT SafeArrayGetElemsize(SAFEARRAY* array);
// The number of elements over all dimensions.
std::size_t SafeArrayElementCount(const SAFEARRAY& array);
// dim counts from 1 (dimension 1 is rgsabound[cDims - 1]); outside 1..cDims gives
// DISP_E_BADINDEX.
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* lowerBound);
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* upperBound);
// The recorded element type, else VT_BSTR or VT_VARIANT from the feature flags, else
// E_INVALIDARG.
HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt);

// Locks keep the array from being destroyed while its data is in use.
HRESULT SafeArrayLock(SAFEARRAY* array);
HRESULT SafeArrayUnlock(SAFEARRAY* array);  // E_UNEXPECTED when not locked
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);

// One element by an index vector: rgIndices[i] is the index of dimension i + 1 (the
// descriptor's rgsabound[cDims - 1 - i]), rgIndices[0] the least significant. The
// destination of Get is overwritten, not cleared: BSTR and VARIANT elements arrive as new
// copies the caller owns. Put takes a BSTR itself (not a pointer to it) for BSTR arrays and
// a VARIANT* for VARIANT arrays, stores a copy and frees the element it replaces.
HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* value);
HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* value);
