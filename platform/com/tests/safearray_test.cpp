/*
 * Checks SAFEARRAY creation, indexing, locking, copying and destruction. The tests look at arrays
 * from two sides, through the element functions and through the raw descriptor and data, so that
 * the memory layout is checked along with the values. Element types that own something, strings
 * and variants, get tests of their own, because put, get, copy and destroy must each duplicate or
 * free the contents. An array has to be unlocked as often as it was locked before it can be
 * destroyed.
 */
#include "platform/com/safearray.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/com/variant.h"

namespace {

// Dimension 1 (the first bound given) changes fastest in memory, the descriptor keeps the
// bounds in reverse order, and rgIndices[0] indexes dimension 1.
TEST(SafeArray, TwoDimensionsFollowTheDocumentedOrder) {
  // Each bound is an element count followed by a lower bound, so {3, 10} covers 10 to 12.
  SAFEARRAYBOUND bounds[2] = {{2, 1}, {3, 10}};  // a(1 To 2, 10 To 12)
  SAFEARRAY* array = SafeArrayCreate(VT_I2, 2, bounds);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(SafeArrayGetDim(array), 2u);
  EXPECT_EQ(SafeArrayGetElemsize(array), 2u);
  EXPECT_EQ(array->rgsabound[0].cElements, 3u);  // the right-most dimension
  EXPECT_EQ(array->rgsabound[0].lLbound, 10);
  EXPECT_EQ(array->rgsabound[1].cElements, 2u);  // dimension 1
  EXPECT_EQ(array->rgsabound[1].lLbound, 1);
  VARTYPE vt = VT_EMPTY;
  ASSERT_EQ(SafeArrayGetVartype(array, &vt), S_OK);
  EXPECT_EQ(vt, VT_I2);

  for (LONG i = 1; i <= 2; ++i) {
    for (LONG j = 10; j <= 12; ++j) {
      LONG indices[2] = {i, j};
      // The value encodes both indices: i = 2 and j = 11 give 20 + 1 = 21.
      SHORT value = static_cast<SHORT>(10 * i + (j - 10));
      ASSERT_EQ(SafeArrayPutElement(array, indices, &value), S_OK);
    }
  }
  void* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
  // Element (i, j) lies at (i - 1) + 2 * (j - 10), so (2, 11) is at offset 3, where 21 stands.
  const SHORT leftMostFastest[6] = {10, 20, 11, 21, 12, 22};
  EXPECT_EQ(std::memcmp(data, leftMostFastest, sizeof leftMostFastest), 0);
  // Gives back the lock taken by SafeArrayAccessData; with it still held, the destroy at the end
  // would be refused.
  ASSERT_EQ(SafeArrayUnaccessData(array), S_OK);

  struct BoundCase {
    UINT dim;
    LONG lower, upper;
  };
  // Dimensions count from 1, and the upper bound is the lower bound plus the count minus one: 10 +
  // 3 - 1 = 12.
  for (const BoundCase& c : {BoundCase{1, 1, 2}, BoundCase{2, 10, 12}}) {
    LONG lower = 0;
    LONG upper = 0;
    EXPECT_EQ(SafeArrayGetLBound(array, c.dim, &lower), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(array, c.dim, &upper), S_OK);
    EXPECT_EQ(lower, c.lower) << c.dim;
    EXPECT_EQ(upper, c.upper) << c.dim;
  }
  LONG bound = -1;
  EXPECT_EQ(SafeArrayGetLBound(array, 0, &bound), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayGetLBound(array, 3, &bound), DISP_E_BADINDEX);
  SHORT value = 0;
  LONG last[2] = {2, 12};
  ASSERT_EQ(SafeArrayGetElement(array, last, &value), S_OK);
  EXPECT_EQ(value, 22);
  // Past the end of dimension 1, past the end of dimension 2, and a valid pair of indices in
  // swapped order.
  for (const auto& outside : {std::array<LONG, 2>{3, 10}, std::array<LONG, 2>{1, 13}, std::array<LONG, 2>{10, 1}}) {
    LONG indices[2] = {outside[0], outside[1]};
    EXPECT_EQ(SafeArrayGetElement(array, indices, &value), DISP_E_BADINDEX);
  }
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArray, VectorsHonourTheirLowerBound) {
  // The arguments are type, lower bound and count, so the valid indices are 5 to 7.
  SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 5, 3);
  ASSERT_NE(array, nullptr);
  LONG lower = 0;
  LONG upper = 0;
  ASSERT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
  ASSERT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
  EXPECT_EQ(lower, 5);
  EXPECT_EQ(upper, 7);
  LONG index = 7;
  double value = 2.5;
  ASSERT_EQ(SafeArrayPutElement(array, &index, &value), S_OK);
  // The data starts at the lower bound, so index 7 is slot 7 - 5 = 2.
  EXPECT_EQ(static_cast<double*>(array->pvData)[2], 2.5);
  index = 4;
  EXPECT_EQ(SafeArrayGetElement(array, &index, &value), DISP_E_BADINDEX);
  index = 8;
  EXPECT_EQ(SafeArrayGetElement(array, &index, &value), DISP_E_BADINDEX);
  SafeArrayDestroy(array);
}

TEST(SafeArray, LockedArraysCannotBeDestroyed) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, 1);
  void* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
  // Access and lock raise the same counter, now at 2, so the array stays locked until both are
  // undone.
  ASSERT_EQ(SafeArrayLock(array), S_OK);
  EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(SafeArrayUnlock(array), S_OK);
  EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);
  // The counter is already at zero, and one unlock too many is reported instead of taking it
  // below.
  EXPECT_EQ(SafeArrayUnlock(array), E_UNEXPECTED);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
  EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}

TEST(SafeArray, StringElementsAreCopiedInAndOutAndFreed) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 2);
  ASSERT_NE(array, nullptr);
  EXPECT_NE(array->fFeatures & FADF_BSTR, 0);
  LONG index = 0;
  const BSTR first = SysAllocString(u"first");
  // For strings the BSTR itself is passed, not its address as for other elements.
  // SafeArrayGetElement below does take the address, as it has to write one.
  ASSERT_EQ(SafeArrayPutElement(array, &index, first), S_OK);
  SysFreeString(first);  // the array holds its own copy
  const BSTR second = SysAllocString(u"second");
  ASSERT_EQ(SafeArrayPutElement(array, &index, second), S_OK);  // frees "first"
  SysFreeString(second);

  BSTR out = nullptr;
  ASSERT_EQ(SafeArrayGetElement(array, &index, &out), S_OK);
  EXPECT_EQ(std::u16string(out), u"second");
  // The string handed out is another block than the one in the array, so each side can free its
  // own.
  EXPECT_NE(out, static_cast<BSTR*>(array->pvData)[0]);
  SysFreeString(out);

  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(array, &copy), S_OK);
  EXPECT_NE(static_cast<BSTR*>(copy->pvData)[0], static_cast<BSTR*>(array->pvData)[0]);
  // Slot 1 was never filled; an unset string is null and stays null in the copy.
  EXPECT_EQ(static_cast<BSTR*>(copy->pvData)[1], nullptr);
  // The source goes first, so the check that follows would read freed memory if the copy shared
  // its strings.
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
  EXPECT_EQ(std::u16string(static_cast<BSTR*>(copy->pvData)[0]), u"second");
  VARTYPE vt = VT_EMPTY;
  ASSERT_EQ(SafeArrayGetVartype(copy, &vt), S_OK);
  EXPECT_EQ(vt, VT_BSTR);
  EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
}

TEST(SafeArray, VariantElementsAreCopiedDeeplyAndCleared) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  ASSERT_NE(array, nullptr);
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"inside");
  LONG index = 1;
  ASSERT_EQ(SafeArrayPutElement(array, &index, &text), S_OK);
  VariantClear(&text);

  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(array, &copy), S_OK);
  SafeArrayDestroy(array);
  VARIANT out;
  // The output is passed uninitialised: the function writes it without clearing it first, as
  // clearing would read garbage.
  ASSERT_EQ(SafeArrayGetElement(copy, &index, &out), S_OK);
  EXPECT_EQ(out.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(out.bstrVal), u"inside");
  VariantClear(&out);
  SafeArrayDestroy(copy);

  SAFEARRAY* nothing = array;
  // Copying no array succeeds, and the output is overwritten with null.
  EXPECT_EQ(SafeArrayCopy(nullptr, &nothing), S_OK);
  EXPECT_EQ(nothing, nullptr);
}

TEST(SafeArray, ReadsCopiesAndFreesADescriptorBuiltOnTheCHeap) {
  // Rows in the first bound, columns in the second, elements row by row; fixed-size flag
  // only; descriptor and data from malloc. Dimension 1 is then the columns.
  auto* array = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY) + sizeof(SAFEARRAYBOUND)));
  // SAFEARRAY declares a single bound; the allocation above leaves room for the second one right
  // behind it.
  array->cDims = 2;
  array->fFeatures = FADF_FIXEDSIZE;
  array->cbElements = 2;
  // Bounds are stored in reverse, so entry 0 describes dimension 2, the two rows, and entry 1 the
  // three columns.
  array->rgsabound[0] = {2, 0};
  SAFEARRAYBOUND* bounds = array->rgsabound;
  bounds[1] = {3, 0};
  const WORD values[6] = {1, 2, 3, 4, 5, 6};
  array->pvData = std::malloc(sizeof values);
  std::memcpy(array->pvData, values, sizeof values);

  LONG upper = 0;
  ASSERT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
  EXPECT_EQ(upper, 2);
  ASSERT_EQ(SafeArrayGetUBound(array, 2, &upper), S_OK);
  EXPECT_EQ(upper, 1);
  LONG indices[2] = {0, 1};  // column 0, row 1
  WORD value = 0;
  ASSERT_EQ(SafeArrayGetElement(array, indices, &value), S_OK);
  // Column 0 of row 1 is at 0 + 1 * 3 = 3, and values[3] is 4.
  EXPECT_EQ(value, 4);
  VARTYPE vt = VT_EMPTY;
  // No flag or stored type says what the elements are, and a size of 2 bytes fits several types.
  EXPECT_EQ(SafeArrayGetVartype(array, &vt), E_INVALIDARG);

  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(array, &copy), S_OK);
  EXPECT_EQ(copy->fFeatures, FADF_FIXEDSIZE);
  EXPECT_EQ(std::memcmp(copy->pvData, values, sizeof values), 0);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);  // ASan checks the blocks freed are malloc's
  EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
}

TEST(SafeArray, RefusesUnsupportedTypesAndImpossibleSizes) {
  SAFEARRAYBOUND one{1, 0};
  EXPECT_EQ(SafeArrayCreate(VT_EMPTY, 1, &one), nullptr);
  EXPECT_EQ(SafeArrayCreate(VT_DECIMAL, 1, &one), nullptr);
  EXPECT_EQ(SafeArrayCreate(VT_I4 | VT_ARRAY, 1, &one), nullptr);
  EXPECT_EQ(SafeArrayCreate(VT_I4, 0, &one), nullptr);
  // The product of these counts is near 2^96, far beyond 64 bits, so the size calculation has to
  // notice the overflow instead of wrapping to a small allocation.
  SAFEARRAYBOUND huge[3] = {{0xFFFF'FFFFu, 0}, {0xFFFF'FFFFu, 0}, {0xFFFF'FFFFu, 0}};
  EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 3, huge), nullptr);

  // A vector without elements is a valid array, though any index into it is out of range.
  SAFEARRAY* empty = SafeArrayCreateVector(VT_I4, 0, 0);
  ASSERT_NE(empty, nullptr);
  LONG index = 0;
  LONG value = 0;
  EXPECT_EQ(SafeArrayGetElement(empty, &index, &value), DISP_E_BADINDEX);
  SafeArrayDestroy(empty);
}

}  // namespace
