/*
 * Checks the array descriptor's shapes, text output, copying, assignment and comparison, and its
 * agreement with the system's SAFEARRAY functions. Most tests fill small row-by-row tables with
 * distinct values, so a swap of rows and columns shows up in the text or in single elements. The
 * two system tests work in opposite directions: one reads a descriptor through the system
 * functions, the other builds a system array and reads it through the descriptor. Tests that
 * create system arrays or strings release them themselves.
 */
#include "common/values/array_descriptor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Copies the result into a standard string, which outlives the local CString and can be compared
// directly with a literal.
std::u16string Text(const CArrayDescriptor& array, VARTYPE type) {
  CString text;
  array.ToText(text, type);
  return static_cast<const WCHAR*>(text);
}

TEST(ArrayDescriptor, ShapesOfInitAndInit2D) {
  // Row counts 0 and 1 both expect a single dimension that reports one row. With 2 rows and 0
  // columns both dimensions remain, although there are no elements.
  struct Case {
    WORD rows, columns;
    USHORT dims;
    DWORD outRows, outColumns;
    std::size_t elements;
  };
  const Case cases[] = {
      {1, 5, 1, 1, 5, 5}, {0, 5, 1, 1, 5, 5}, {2, 3, 2, 2, 3, 6}, {3, 4, 2, 3, 4, 12}, {2, 0, 2, 2, 0, 0},
  };
  for (const Case& c : cases) {
    CArrayDescriptor array;
    array.Init2D(c.rows, c.columns, 4);
    SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns);
    EXPECT_EQ(array.cDims, c.dims);
    EXPECT_EQ(array.fFeatures, FADF_FIXEDSIZE);
    EXPECT_EQ(array.cLocks, 0u);
    EXPECT_EQ(array.GetRows(), c.outRows);
    EXPECT_EQ(array.GetColumns(), c.outColumns);
    EXPECT_EQ(array.GetElementCount(), c.elements);
    // Each element takes the 4 bytes passed to Init2D, so 3 x 4 expects 48 bytes.
    EXPECT_EQ(array.GetByteSize(), c.elements * 4);
    // This holds for the case without elements too: initialized storage is not null even at zero
    // bytes.
    ASSERT_NE(array.pvData, nullptr);
  }

  CArrayDescriptor vector;
  vector.Init(7, 8);
  EXPECT_EQ(vector.cDims, 1);
  EXPECT_EQ(vector.GetRows(), 1u);
  EXPECT_EQ(vector.GetColumns(), 7u);
  EXPECT_EQ(vector.GetByteSize(), 56u);
  // Index 6 is the last of the seven doubles, so zeroing has to reach the end of the 56 bytes.
  EXPECT_EQ(static_cast<const double*>(vector.pvData)[6], 0.0);  // zeroed
}

// The system's array functions read the descriptor as a SAFEARRAY: elements row by row mean
// that the columns are dimension 1 (changing fastest) and the rows dimension 2, indexed
// {column, row}.
TEST(ArrayDescriptor, ReadableAsSafeArray) {
  const std::int16_t values[] = {1, 2, 3, 4, 5, 6};  // 1 2 3 / 4 5 6
  auto array = std::make_unique<CArrayDescriptor>();
  array->Init2D(2, 3, sizeof(std::int16_t), values);
  SAFEARRAY* safe = array->AsSafeArray();
  EXPECT_EQ(SafeArrayGetDim(safe), 2u);
  EXPECT_EQ(SafeArrayGetElemsize(safe), 2u);
  LONG upper = 0;
  ASSERT_EQ(SafeArrayGetUBound(safe, 1, &upper), S_OK);
  // Upper bounds are inclusive and counting starts at 0, so 3 columns end at 2 and 2 rows end at
  // 1.
  EXPECT_EQ(upper, 2);  // columns
  ASSERT_EQ(SafeArrayGetUBound(safe, 2, &upper), S_OK);
  EXPECT_EQ(upper, 1);  // rows
  for (LONG row = 0; row < 2; ++row) {
    for (LONG column = 0; column < 3; ++column) {
      LONG index[] = {column, row};
      std::int16_t element = 0;
      ASSERT_EQ(SafeArrayGetElement(safe, index, &element), S_OK);
      // Row 1, column 2 maps to index 1 * 3 + 2 = 5, the value 6.
      EXPECT_EQ(element, values[row * 3 + column]) << row << ", " << column;
    }
  }
}

// An array made by the system's functions with the columns as dimension 1 and the rows as
// dimension 2 is a table of those rows and columns.
TEST(ArrayDescriptor, TakesRowsAndColumnsFromASystemArray) {
  // Each bound is an element count followed by a lower bound, and the first entry describes
  // dimension 1.
  SAFEARRAYBOUND bounds[] = {{3, 0}, {2, 0}};  // columns, rows
  SAFEARRAY* made = SafeArrayCreate(VT_I2, 2, bounds);
  ASSERT_NE(made, nullptr);
  for (LONG row = 0; row < 2; ++row) {
    for (LONG column = 0; column < 3; ++column) {
      LONG index[] = {column, row};
      // Numbers the elements 1 to 6 row by row, so the expected text below reads in counting
      // order.
      std::int16_t element = static_cast<std::int16_t>(row * 3 + column + 1);
      ASSERT_EQ(SafeArrayPutElement(made, index, &element), S_OK);
    }
  }
  CArrayDescriptor table(*made);
  EXPECT_EQ(table.GetRows(), 2u);
  EXPECT_EQ(table.GetColumns(), 3u);
  EXPECT_EQ(Text(table, VT_I2), u"1\t2\t3\r\n4\t5\t6\r\n");
  SafeArrayDestroy(made);
}

TEST(ArrayDescriptor, TextOfElementsBySizeAndType) {
  struct Case {
    const char* name;
    WORD rows, columns, size;
    VARTYPE type;
    std::vector<std::uint8_t> bytes;
    const char16_t* text;
  };
  // Appends the memory of each argument in turn. The argument's type sets the width, which must
  // agree with the element size of the case: an i16 adds two bytes, a double eight.
  auto bytes = [](const auto&... values) {
    std::vector<std::uint8_t> out;
    (out.insert(out.end(), reinterpret_cast<const std::uint8_t*>(&values),
                reinterpret_cast<const std::uint8_t*>(&values) + sizeof(values)),
     ...);
    return out;
  };
  using i16 = std::int16_t;
  // Tabs separate columns and each row ends with a line break. Booleans print as unsigned 16-bit
  // numbers, so -1 gives 65535. Reals show six significant digits: 45000.25 becomes 45000.3, and
  // the exponent of 1e10 has three digits. A row without columns prints nothing, not even its line
  // break.
  const Case cases[] = {
      {"2x3 short", 2, 3, 2, VT_I2, bytes(i16{1}, i16{2}, i16{3}, i16{4}, i16{5}, i16{6}), u"1\t2\t3\r\n4\t5\t6\r\n"},
      {"3 doubles", 1, 3, 8, VT_R8, bytes(0.5, 1.0, 2.0), u"0.5\t1\t2\r\n"},
      {"dates as days", 1, 1, 8, VT_DATE, bytes(45000.25), u"45000.3\r\n"},
      {"bytes", 1, 2, 1, VT_UI1, bytes(std::uint8_t{255}, std::uint8_t{0}), u"255\t0\r\n"},
      {"chars", 1, 2, 1, VT_I1, bytes(std::int8_t{-1}, std::int8_t{127}), u"-1\t127\r\n"},
      {"booleans", 1, 2, 2, VT_BOOL, bytes(i16{-1}, i16{0}), u"65535\t0\r\n"},
      {"words", 1, 1, 2, VT_UI2, bytes(i16{-2}), u"65534\r\n"},
      {"longs", 1, 2, 4, VT_I4, bytes(std::int32_t{-7}, std::int32_t{7}), u"-7\t7\r\n"},
      {"dwords", 1, 1, 4, VT_UI4, bytes(std::uint32_t{4294967295u}), u"4294967295\r\n"},
      {"floats", 1, 2, 4, VT_R4, bytes(0.1f, 1e10f), u"0.1\t1E+010\r\n"},
      {"flag set aside", 1, 1, 2, VT_ARRAY | VT_I2, bytes(i16{-3}), u"-3\r\n"},
      {"3x1", 3, 1, 1, VT_UI1, bytes(std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3}), u"1\r\n2\r\n3\r\n"},
      {"empty", 1, 0, 4, VT_I4, {}, u""},
  };
  for (const Case& c : cases) {
    CArrayDescriptor array;
    // An empty vector's data pointer need not be null, so null is passed explicitly when a case
    // has no bytes.
    array.Init2D(c.rows, c.columns, c.size, c.bytes.empty() ? nullptr : c.bytes.data());
    EXPECT_EQ(Text(array, c.type), c.text) << c.name;
  }
}

TEST(ArrayDescriptor, TextOfStringElements) {
  BSTR strings[] = {SysAllocString(u"ab"), nullptr, SysAllocString(u"c")};
  CArrayDescriptor array;
  array.Init(3, sizeof(BSTR), strings);
  // The null string in the middle prints as nothing but keeps its column, which leaves two tabs in
  // a row.
  EXPECT_EQ(Text(array, VT_BSTR), u"ab\t\tc\r\n");
  // The elements are pointers to these strings, so they are freed only after the text has been
  // made. SysFreeString accepts the null entry.
  for (BSTR s : strings) SysFreeString(s);
}

TEST(ArrayDescriptor, CopiesOwnTheirData) {
  const std::int32_t values[] = {1, 2, 3, 4, 5, 6};
  // Held by pointer so that the source can be destroyed while its copy lives on.
  auto source = std::make_unique<CArrayDescriptor>();
  source->Init2D(2, 3, 4, values);
  auto copy = std::make_unique<CArrayDescriptor>(*source);
  EXPECT_NE(copy->pvData, source->pvData);
  EXPECT_EQ(copy->GetRows(), 2u);
  EXPECT_EQ(copy->GetColumns(), 3u);
  EXPECT_TRUE(copy->IsEqual(*source));
  source.reset();
  // Read after the source is gone: the last element is still there only if the copy has storage of
  // its own.
  EXPECT_EQ(static_cast<const std::int32_t*>(copy->pvData)[5], 6);

  // From an array the system made: its own flags do not carry over.
  SAFEARRAYBOUND bounds[] = {{2, 0}, {2, 0}};
  SAFEARRAY* made = SafeArrayCreate(VT_I2, 2, bounds);
  ASSERT_NE(made, nullptr);
  CArrayDescriptor fromSystem(*made);
  EXPECT_EQ(fromSystem.fFeatures, FADF_FIXEDSIZE);
  EXPECT_EQ(fromSystem.GetElementCount(), 4u);
  EXPECT_EQ(fromSystem.GetByteSize(), 8u);
  SafeArrayDestroy(made);

  // A descriptor that was not initialized has no data, and copying it must not allocate any.
  CArrayDescriptor noData;
  CArrayDescriptor copyOfNothing(noData);
  EXPECT_EQ(copyOfNothing.pvData, nullptr);
}

TEST(ArrayDescriptor, AssignTakesShapeAndBytes) {
  const std::int16_t six[] = {1, 2, 3, 4, 5, 6};
  const std::int16_t two[] = {7, 8};
  CArrayDescriptor small, large, other;
  // The sources take 4, 12 and 12 bytes, which gives the assignments below a growing, an equal and
  // a shrinking case. Their order matters, since each one starts from the block left by the one
  // before.
  small.Init(2, 2, two);
  large.Init2D(2, 3, 2, six);
  other.Init2D(3, 2, 2, six);

  // Larger source: a new block of its size.
  CArrayDescriptor target;
  target.Init(2, 2, two);
  target.Assign(*large.AsSafeArray());
  EXPECT_EQ(target.GetByteSize(), 12u);
  EXPECT_EQ(Text(target, VT_I2), u"1\t2\t3\r\n4\t5\t6\r\n");

  // Same byte size, other shape: the block stays and the shape follows the source.
  const void* block = target.pvData;
  target.Assign(*other.AsSafeArray());
  // An unchanged address shows that the block was reused; the text then shows that 2 x 3 became 3
  // x 2.
  EXPECT_EQ(target.pvData, block);
  EXPECT_EQ(Text(target, VT_I2), u"1\t2\r\n3\t4\r\n5\t6\r\n");

  // Smaller source: the larger block is kept.
  target.Assign(*small.AsSafeArray());
  EXPECT_EQ(target.pvData, block);
  // The byte size follows the new shape, 1 x 2 elements of 2 bytes, and not the 12 bytes the kept
  // block can hold.
  EXPECT_EQ(target.GetByteSize(), 4u);
  EXPECT_EQ(Text(target, VT_I2), u"7\t8\r\n");

  target.Assign(*target.AsSafeArray());  // self-assignment changes nothing
  EXPECT_EQ(Text(target, VT_I2), u"7\t8\r\n");
}

TEST(ArrayDescriptor, EqualityComparesBytesNotShapes) {
  const std::int16_t six[] = {1, 2, 3, 4, 5, 6};
  const std::int16_t changed[] = {1, 2, 3, 4, 5, 7};
  CArrayDescriptor a, b, c, d, none1, none2;
  a.Init2D(2, 3, 2, six);
  b.Init2D(3, 2, 2, six);
  c.Init2D(2, 3, 2, changed);
  // Holds the first three values of a, so only the total size, 6 bytes against 12, tells them
  // apart.
  d.Init(3, 2, six);
  // 2 x 3 and 3 x 2 hold the same 12 bytes, which is enough for equality.
  EXPECT_TRUE(a.IsEqual(b));
  EXPECT_FALSE(a.IsEqual(c));
  EXPECT_FALSE(a.IsEqual(d));
  EXPECT_TRUE(none1.IsEqual(none2));
  // Missing data on one side is checked in both directions, because either operand may be the one
  // without a block.
  EXPECT_FALSE(a.IsEqual(none1));
  EXPECT_FALSE(none1.IsEqual(a));
}

}  // namespace
