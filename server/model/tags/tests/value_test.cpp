/*
 * Checks CValue through its public interface and through the VARIANT fields it inherits. Most
 * tests walk a table of named cases, and many compare the result as text, since ValueToText covers
 * scalars and arrays alike. Ownership is checked by comparing block addresses, by freeing the
 * source before reading the copy, and by letting the system copy or free what a value holds. The
 * tests also fix the edge cases callers may depend on: wrapping, NaN, null texts and types without
 * a conversion.
 */
#include "server/model/tags/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "common/values/array_descriptor.h"
#include "tests/support/value_conversion_table.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A value of a fixed type with zero data, as a tag's value starts.
CValue OfType(VARTYPE vt) {
  CValue value;
  // Written straight into the field, because a setter on an empty value would choose its own type.
  // The zeroed data reads as a null pointer when the type is a string or an array.
  value.vt = vt;
  return value;
}

std::u16string TextOf(const VARIANT& value) {
  CString text;
  CValue::ValueToText(value, text);
  return static_cast<const WCHAR*>(text);
}

std::u16string StringOf(const CValue& value) {
  // Tells a null string from an empty one, and takes the length from the string's prefix instead
  // of searching for a terminator.
  return value.bstrVal == nullptr ? u"(null)" : std::u16string(value.bstrVal, SysStringLen(value.bstrVal));
}

// The shared table is run with CValue as the type under test; the cases below add the edges.
TEST(Value, EveryConversionBetweenTagTypes) { nx::values::testing::CheckConversionTable<CValue>(); }

// Each case fixes a type, stores something of another kind and reads the result as text. Integers
// keep their low bits: 300.7 is cut to 300 and becomes 300 - 256 = 44 in a byte. For 1e300 and
// -1e300 the results, -1 and 0, equal the low 32 bits of the largest and the smallest signed
// 64-bit integer.
TEST(Value, NumbersWrapAndTextsParse) {
  struct Case {
    const char* name;
    VARTYPE vt;
    void (*store)(CValue&);
    const char16_t* text;
  };
  // A Boolean takes a text as a number, so "true" reads as 0 and stores false, while 0.4 is
  // non-zero and stores true without being cut to 0 first. A float reaches a string at double
  // precision, so 0.1f shows its rounding error in the tenth digit. VT_CY and VT_ERROR take
  // neither numbers nor texts.
  const Case cases[] = {
      {"300.7 into Byte", VT_UI1, [](CValue& v) { v.SetDouble(300.7); }, u"44"},
      {"-1 into Word", VT_UI2, [](CValue& v) { v.SetLong(-1); }, u"65535"},
      {"-1.9 into Long", VT_I4, [](CValue& v) { v.SetDouble(-1.9); }, u"-1"},
      {"1e300 into Long", VT_I4, [](CValue& v) { v.SetDouble(1e300); }, u"-1"},
      {"-1e300 into DWord", VT_UI4, [](CValue& v) { v.SetDouble(-1e300); }, u"0"},
      {"NaN into Long", VT_I4, [](CValue& v) { v.SetDouble(kNaN); }, u"0"},
      {"NaN into Boolean", VT_BOOL, [](CValue& v) { v.SetDouble(kNaN); }, u"1"},
      {"0.0 into Boolean", VT_BOOL, [](CValue& v) { v.SetDouble(0.0); }, u"0"},
      {"0.4 into Boolean", VT_BOOL, [](CValue& v) { v.SetFloat(0.4f); }, u"1"},
      {"text true into Boolean", VT_BOOL, [](CValue& v) { v.SetString(u"true"); }, u"0"},
      {"text 1 into Boolean", VT_BOOL, [](CValue& v) { v.SetString(u"1"); }, u"1"},
      {"text 12abc into Long", VT_I4, [](CValue& v) { v.SetString(u"12abc"); }, u"12"},
      {"null text into Long", VT_I4, [](CValue& v) { v.SetString(nullptr); }, u"0"},
      {"null text into String", VT_BSTR, [](CValue& v) { v.SetString(nullptr); }, u""},
      {"float 0.1 into String", VT_BSTR, [](CValue& v) { v.SetFloat(0.1f); }, u"0.1000000015"},
      {"double 1e10 into String", VT_BSTR, [](CValue& v) { v.SetDouble(1e10); }, u"1E+010"},
      {"false into String", VT_BSTR, [](CValue& v) { v.SetBool(false); }, u"0"},
      {"1e300 into Float", VT_R4, [](CValue& v) { v.SetDouble(1e300); }, u"1.#INF"},
      {"ANSI into String", VT_BSTR, [](CValue& v) { v.SetStringA("caf\xE9"); }, u"caf\u00E9"},
      {"ANSI into Short", VT_I2, [](CValue& v) { v.SetStringA(" -17x"); }, u"-17"},
      {"ANSI into Double", VT_R8, [](CValue& v) { v.SetStringA("2.5e3"); }, u"2500"},
      {"number into Currency", VT_CY, [](CValue& v) { v.SetLong(5); }, u"unchanged"},
      {"text into Error", VT_ERROR, [](CValue& v) { v.SetString(u"5"); }, u"unchanged"},
  };
  for (const Case& c : cases) {
    CValue value = OfType(c.vt);
    c.store(value);
    EXPECT_EQ(value.vt, c.vt) << c.name;
    // Filled beforehand, because ValueToText leaves the result alone for a type it has no text
    // for; the last two cases expect exactly this word.
    CString text(u"unchanged");
    CValue::ValueToText(value, text);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)), c.text) << c.name;
  }

  CValue date = OfType(VT_DATE);
  // The text is parsed as a number and not as a calendar date: reading stops at the first hyphen,
  // which leaves 2024 days.
  date.SetString(u"2024-01-31");
  EXPECT_EQ(date.date, 2024.0);

  // Arrays take no scalar.
  const std::int32_t two[] = {1, 2};
  CValue array = OfType(VT_I4);
  array.CreateArray(2, two);
  // None of the three setters may touch the array, neither its type nor its elements. In the text
  // below, a tab separates elements and a line break ends the row.
  array.SetDouble(5);
  array.SetString(u"5");
  array.SetFileTime(FILETIME{1, 0});
  EXPECT_EQ(array.vt, VT_ARRAY | VT_I4);
  EXPECT_EQ(TextOf(array), u"1\t2\r\n");
}

TEST(Value, EmptyValueTakesTheFirstSettersType) {
  CValue value;
  value.SetLong(-5);
  EXPECT_EQ(value.vt, VT_I4);
  // The type was settled by SetLong, so the text is parsed into a VT_I4 and does not turn the
  // value into a string.
  value.SetString(u"7");
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(value.lVal, 7);

  CValue flag;
  flag.SetBool(true);
  EXPECT_EQ(flag.vt, VT_BOOL);
  EXPECT_EQ(flag.boolVal, VARIANT_TRUE);

  CValue time;
  // A file time of zero is a special case that gives date 0.0. Counted through, it would be
  // negative, because file times start in 1601 and dates in 1899.
  time.SetFileTime(FILETIME{0, 0});
  EXPECT_EQ(time.vt, VT_DATE);
  EXPECT_EQ(time.date, 0.0);
}

// One stored value is read through every getter. The integer getters cut off the fraction and then
// keep the low bits: 65537.9 gives the Long 65537 but the Word 65537 - 65536 = 1, and the date
// 45000.75 gives the Byte 45000 - 175 * 256 = 200. A Boolean holding a raw 1 in place of
// VARIANT_TRUE reads as false, and so do arrays, currencies and empty values.
TEST(Value, Getters) {
  struct Case {
    const char* name;
    CValue value;
    bool b;
    BYTE byte;
    WORD word;
    LONG lng;
    DWORD dword;
    double dbl;
  };
  // The type is set before fill runs, so that the setter converts to it. CValue declares a copy
  // constructor and no move constructor, so returning one either builds it in place or copies it
  // deeply.
  auto make = [](VARTYPE vt, void (*fill)(CValue&)) {
    CValue value = OfType(vt);
    fill(value);
    return value;
  };
  const Case cases[] = {
      {"char -1", make(VT_I1, [](CValue& v) { v.SetChar(-1); }), true, 255, 65535, -1, 4294967295u, -1},
      {"byte 255", make(VT_UI1, [](CValue& v) { v.SetByte(255); }), true, 255, 255, 255, 255, 255},
      {"short -2", make(VT_I2, [](CValue& v) { v.SetShort(-2); }), true, 254, 65534, -2, 4294967294u, -2},
      {"word 65535", make(VT_UI2, [](CValue& v) { v.SetWord(65535); }), true, 255, 65535, 65535, 65535, 65535},
      {"dword max", make(VT_UI4, [](CValue& v) { v.SetDWord(4294967295u); }), true, 255, 65535, -1, 4294967295u,
       4294967295.0},
      {"double 65537.9", make(VT_R8, [](CValue& v) { v.SetDouble(65537.9); }), true, 1, 1, 65537, 65537, 65537.9},
      {"double 0.5", make(VT_R8, [](CValue& v) { v.SetDouble(0.5); }), true, 0, 0, 0, 0, 0.5},
      {"double -1e300", make(VT_R8, [](CValue& v) { v.SetDouble(-1e300); }), true, 0, 0, 0, 0, -1e300},
      {"float 2.5", make(VT_R4, [](CValue& v) { v.SetFloat(2.5f); }), true, 2, 2, 2, 2, 2.5},
      {"date", make(VT_DATE, [](CValue& v) { v.SetDouble(45000.75); }), true, 200, 45000, 45000, 45000, 45000.75},
      {"true", make(VT_BOOL, [](CValue& v) { v.SetBool(true); }), true, 1, 1, 1, 1, 1},
      {"stored 1", make(VT_BOOL, [](CValue& v) { v.boolVal = 1; }), false, 0, 0, 0, 0, 0},
      {"text 300", make(VT_BSTR, [](CValue& v) { v.SetString(u"300.9"); }), true, 44, 300, 300, 300, 300.9},
      {"text abc", make(VT_BSTR, [](CValue& v) { v.SetString(u"abc"); }), false, 0, 0, 0, 0, 0},
      {"null text", OfType(VT_BSTR), false, 0, 0, 0, 0, 0},
      {"empty", CValue(), false, 0, 0, 0, 0, 0},
      {"currency", make(VT_CY, [](CValue& v) { v.llVal = 5; }), false, 0, 0, 0, 0, 0},
      {"array", make(VT_I4, [](CValue& v) { v.CreateArray(2); }), false, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.GetBool(), c.b);
    EXPECT_EQ(c.value.GetByte(), c.byte);
    EXPECT_EQ(c.value.GetWord(), c.word);
    EXPECT_EQ(c.value.GetLong(), c.lng);
    EXPECT_EQ(c.value.GetDWord(), c.dword);
    EXPECT_EQ(c.value.GetDouble(), c.dbl);
  }

  CValue nan = OfType(VT_R8);
  nan.SetDouble(kNaN);
  EXPECT_TRUE(nan.GetBool());  // NaN is not 0.0
  // NaN is true as a Boolean and yet 0 as an integer, so GetBool cannot be replaced by a test of
  // GetLong.
  EXPECT_EQ(nan.GetLong(), 0);
}

TEST(Value, Equality) {
  auto longValue = [](LONG n) {
    CValue v;
    v.SetLong(n);
    return v;
  };
  auto text = [](const WCHAR* t) {
    CValue v = OfType(VT_BSTR);
    // A null argument skips the setter and leaves bstrVal null, which the table needs to tell a
    // null text from an empty one.
    if (t != nullptr) v.SetString(t);
    return v;
  };
  auto real = [](VARTYPE vt, double d) {
    // The type comes first, so that SetDouble fills a VT_DATE when asked to; an empty value would
    // become VT_R8.
    CValue v = OfType(vt);
    v.SetDouble(d);
    return v;
  };
  CValue boolOne = OfType(VT_BOOL);
  // Stored by hand, because SetBool(true) stores VARIANT_TRUE, whose bits are all ones. The two
  // are unequal because Booleans are compared by their bits.
  boolOne.boolVal = 1;
  CValue boolTrue = OfType(VT_BOOL);
  boolTrue.SetBool(true);
  const std::int16_t six[] = {1, 2, 3, 4, 5, 6};
  CValue twoByThree = OfType(VT_I2), threeByTwo = OfType(VT_I2), vector = OfType(VT_I4);
  // Both grids hold the same six elements in the same 12 bytes. They count as equal, so the shape
  // takes no part in the comparison.
  twoByThree.CreateArray2D(2, 3, six);
  threeByTwo.CreateArray2D(3, 2, six);
  // Three elements of 4 bytes take in exactly the 12 bytes of six, so this array differs from the
  // grids in its type and not in its bytes.
  vector.CreateArray(3, six);
  struct Case {
    const char* name;
    // References, so the cases compare the named values themselves. In the NaN case both sides are
    // one object, which shows that IsEqual takes no shortcut for identical addresses.
    const CValue& a;
    const CValue& b;
    bool equal;
  };
  const CValue five = longValue(5), otherFive = longValue(5), six5 = longValue(6), fiveReal = real(VT_R8, 5),
               gridCopy(twoByThree), abc = text(u"abc"), abc2 = text(u"abc"), upper = text(u"ABC"),
               null1 = text(nullptr), null2 = text(nullptr), emptyText = text(u""), zero = real(VT_R8, 0.0),
               minusZero = real(VT_R8, -0.0), nan = real(VT_R8, kNaN), date = real(VT_DATE, 0.0), empty1, empty2,
               cy1 = OfType(VT_CY), cy2 = OfType(VT_CY);
  const Case cases[] = {
      {"same long", five, otherFive, true},
      {"other long", five, six5, false},
      {"Long and Double of 5", five, fiveReal, false},
      {"same text", abc, abc2, true},
      {"case matters", abc, upper, false},
      {"null texts", null1, null2, true},
      {"null and empty text", null1, emptyText, false},
      {"0.0 and -0.0", zero, minusZero, true},
      {"NaN", nan, nan, false},
      {"Double and Date", zero, date, false},
      {"VT_BOOL 1 and VARIANT_TRUE", boolOne, boolTrue, false},
      {"empty values", empty1, empty2, false},
      {"unlisted type", cy1, cy2, false},
      {"2x3 and 3x2", twoByThree, threeByTwo, true},
      {"array and copy", twoByThree, gridCopy, true},
      {"array and vector", twoByThree, vector, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.a.IsEqual(c.b), c.equal) << c.name;
}

TEST(Value, AssignmentCopiesDeeplyAndReusesStorage) {
  CValue source;
  source.SetString(u"a longer text");
  // The cast selects the constructor that takes a VARIANT; without it the copy constructor would
  // be tested.
  CValue target(static_cast<const VARIANT&>(source));
  EXPECT_NE(target.bstrVal, source.bstrVal);
  EXPECT_TRUE(target.IsEqual(source));

  // A shorter text goes into the same block.
  const BSTR block = target.bstrVal;
  CValue shorter;
  shorter.SetString(u"short");
  target = shorter;
  EXPECT_EQ(target.bstrVal, block);
  EXPECT_EQ(StringOf(target), u"short");
  // The size counts bytes without the terminator: 5 characters of 2 bytes each.
  EXPECT_EQ(target.GetDataSize(), 10u);

  // Another type replaces the string.
  CValue number;
  number.SetDouble(2.5);
  target = number;
  EXPECT_EQ(target.vt, VT_R8);
  EXPECT_EQ(target.dblVal, 2.5);

  // Scalars of unlisted types are copied as they are.
  CValue currency = OfType(VT_CY);
  currency.llVal = 123456;
  target = currency;
  EXPECT_EQ(target.vt, VT_CY);
  EXPECT_EQ(target.llVal, 123456);

  target = target;  // self-assignment
  EXPECT_EQ(target.llVal, 123456);
}

// An array assigned to one of the same type keeps the target's descriptor and, if it fits, its
// data block. Pointers into the data can therefore outlive an assignment, but the element count
// may have changed beneath them.
TEST(Value, ArrayAssignmentReusesADescriptorOfTheSameType) {
  const std::int32_t six[] = {1, 2, 3, 4, 5, 6};
  const std::int32_t two[] = {7, 8};
  CValue large = OfType(VT_I4), small = OfType(VT_I4), other = OfType(VT_R8);
  large.CreateArray2D(2, 3, six);
  small.CreateArray(2, two);
  other.CreateArray(1);

  CValue target(static_cast<const VARIANT&>(large));
  EXPECT_NE(target.parray, large.parray);
  const SAFEARRAY* descriptor = target.parray;
  const void* data = target.GetDataPtr();
  // Two elements go into a block made for six, and the new bounds replace the old 2 x 3 shape.
  target = small;
  EXPECT_EQ(target.parray, descriptor);
  EXPECT_EQ(target.GetDataPtr(), data);  // the larger block stays
  EXPECT_EQ(TextOf(target), u"7\t8\r\n");
  EXPECT_EQ(target.GetElementCount(), 2u);

  // Another element type cannot reuse the descriptor, so the old array is dropped; one double
  // takes 8 bytes.
  target = other;
  EXPECT_EQ(target.vt, VT_ARRAY | VT_R8);
  EXPECT_EQ(target.GetDataSize(), 8u);

  // An array the system made is copied into a descriptor of our own.
  SAFEARRAYBOUND bound{3, 0};
  VARIANT system{};
  system.vt = VT_ARRAY | VT_I2;
  system.parray = SafeArrayCreate(VT_I2, 1, &bound);
  target = system;
  EXPECT_NE(target.parray, system.parray);
  EXPECT_EQ(TextOf(target), u"0\t0\t0\r\n");
  // The test still owns the system's array, because the assignment copied it and did not take it
  // over.
  VariantClear(&system);
}

// Tries both ways of making an array on each type. Strings may form a one-dimensional array but no
// grid, and a value that already is an array is refused. After a refusal the type has to be what
// it was.
TEST(Value, CreateArrayRequiresAScalarOfAnArrayType) {
  struct Case {
    VARTYPE vt;
    bool oneD;
    bool twoD;
  };
  const Case cases[] = {
      {VT_I2, true, true},    {VT_I4, true, true},
      {VT_R4, true, true},    {VT_R8, true, true},
      {VT_DATE, true, true},  {VT_BOOL, true, true},
      {VT_I1, true, true},    {VT_UI1, true, true},
      {VT_UI2, true, true},   {VT_UI4, true, true},
      {VT_BSTR, true, false}, {VT_EMPTY, false, false},
      {VT_CY, false, false},  {VT_ARRAY | VT_I4, false, false},
  };
  for (const Case& c : cases) {
    CValue one = OfType(c.vt);
    CValue two = OfType(c.vt);
    // The old string has to be released when the array replaces it, or it would leak.
    if (c.vt == VT_BSTR) one.SetString(u"freed when the value becomes an array");
    bool threw = false;
    try {
      one.CreateArray(3);
    } catch (int code) {
      // An exception with another number leaves threw false, so the wrong code fails the check as
      // well.
      threw = code == -1;
    }
    EXPECT_EQ(threw, !c.oneD) << c.vt;
    EXPECT_EQ(one.vt, c.oneD ? (c.vt | VT_ARRAY) : c.vt) << c.vt;
    threw = false;
    try {
      two.CreateArray2D(2, 2);
    } catch (int code) {
      threw = code == -1;
    }
    EXPECT_EQ(threw, !c.twoD) << c.vt;
    EXPECT_EQ(two.vt, c.twoD ? (c.vt | VT_ARRAY) : c.vt) << c.vt;
  }
}

TEST(Value, SizesAndPointers) {
  CValue words = OfType(VT_UI2);
  words.CreateArray2D(2, 5);
  CValue text;
  text.SetString(u"abc");
  CValue number;
  number.SetLong(7);
  CValue empty;
  CValue currency = OfType(VT_CY);
  struct Case {
    const char* name;
    // Not const, because GetDataPtr is not a const method, and a reference because the pointer to
    // a scalar leads into the value itself, so a copy would give another address.
    CValue& value;
    std::size_t size;
    std::size_t count;
    const void* pointer;
  };
  // The array takes 2 * 5 elements of 2 bytes, 20 in all. A value that is no array counts as one
  // element even when it is empty or of a type without data access, so a count of 1 does not
  // promise a pointer.
  const Case cases[] = {
      {"array", words, 20, 10, CArrayDescriptor::FromSafeArray(words.parray)->pvData},
      {"text", text, 6, 1, text.bstrVal},
      {"number", number, 4, 1, &number.lVal},
      {"empty", empty, 0, 1, nullptr},
      {"currency", currency, 0, 1, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.GetDataSize(), c.size) << c.name;
    EXPECT_EQ(c.value.GetElementCount(), c.count) << c.name;
    EXPECT_EQ(c.value.GetDataPtr(), c.pointer) << c.name;
  }
}

// String arrays own their system strings: copies duplicate them and Clear frees them
// (AddressSanitizer checks both).
TEST(Value, StringArraysOwnTheirStrings) {
  CValue names = OfType(VT_BSTR);
  names.CreateArray(3);
  CStringArray texts;
  texts.Add(u"alpha");
  texts.Add(u"beta");
  // Two texts go into three elements; the third stays null and prints as nothing after the second
  // tab.
  names.SetStringArray(texts);
  EXPECT_EQ(TextOf(names), u"alpha\tbeta\t\r\n");

  CValue copy(static_cast<const VARIANT&>(names));
  EXPECT_TRUE(copy.IsEqual(names));
  CStringArray replacement;
  replacement.Add(u"gamma");
  copy.SetStringArray(replacement);
  // Just the first element is replaced, and the other array keeps its "alpha", so the copy shares
  // no strings with its source.
  EXPECT_EQ(TextOf(copy), u"gamma\tbeta\t\r\n");
  EXPECT_EQ(TextOf(names), u"alpha\tbeta\t\r\n");
  EXPECT_FALSE(copy.IsEqual(names));

  copy = names;  // same type: reassigned, old strings freed
  EXPECT_TRUE(copy.IsEqual(names));

  CStringArray tooMany;
  for (int i = 0; i < 4; ++i) tooMany.Add(u"x");
  // Four texts for three elements are refused before the first is written, as the unchanged text
  // below shows.
  EXPECT_THROW(names.SetStringArray(tooMany), int);
  EXPECT_EQ(TextOf(names), u"alpha\tbeta\t\r\n");
  CValue numbers = OfType(VT_I4);
  numbers.CreateArray(4);
  // There is room for the two texts here, so the refusal comes from the element type alone.
  EXPECT_THROW(numbers.SetStringArray(texts), int);
  names.SetStringArray(CStringArray());  // an empty list changes nothing
  EXPECT_EQ(TextOf(names), u"alpha\tbeta\t\r\n");

  // Initial strings are copied, not taken over.
  BSTR initial[] = {SysAllocString(u"one"), SysAllocString(u"two")};
  CValue fromData = OfType(VT_BSTR);
  fromData.CreateArray(2, initial);
  // The sources are freed before the array is read, so its texts have to be duplicates.
  for (BSTR s : initial) SysFreeString(s);
  EXPECT_EQ(TextOf(fromData), u"one\ttwo\r\n");
}

TEST(Value, ReadableWhereAVariantIsExpected) {
  CValue text;
  text.SetString(u"shared");
  CValue grid = OfType(VT_I2);
  const std::int16_t six[] = {1, 2, 3, 4, 5, 6};
  grid.CreateArray2D(2, 3, six);
  for (const CValue* value : {&text, &grid}) {
    VARIANT copy{};
    // VariantCopy reads the string's length prefix and the array's descriptor itself, so both have
    // to be laid out as the system expects them.
    ASSERT_EQ(VariantCopy(&copy, value), S_OK);
    EXPECT_EQ(TextOf(copy), TextOf(*value));
    EXPECT_EQ(VariantClear(&copy), S_OK);
  }
  // The system may free what the value allocated.
  VARIANT handedOver{};
  std::memcpy(&handedOver, static_cast<const VARIANT*>(&grid), sizeof(VARIANT));
  // The bytes were copied without a deep copy, so two variants name one array. Marking this one
  // empty keeps its destructor from freeing the array a second time.
  grid.vt = VT_EMPTY;
  EXPECT_EQ(VariantClear(&handedOver), S_OK);
}

TEST(Value, TextOfTypes) {
  CValue date = OfType(VT_DATE);
  date.SetFileTime(nx::win::TicksToFileTime(nx::values::testing::kDateTicks));
  EXPECT_EQ(TextOf(date), u"2023-03-15T18:00:00.000");
  CValue real = OfType(VT_R4);
  real.SetFloat(0.1f);
  // The text of a VT_R4 is the short form, unlike the 0.1000000015 that results when a float is
  // stored into a string.
  EXPECT_EQ(TextOf(real), u"0.1");
  CValue currency = OfType(VT_CY);
  CString kept(u"kept");
  CValue::ValueToText(currency, kept);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(kept)), u"kept");
  EXPECT_EQ(CValue::FileTimeToDate(FILETIME{0, 0}), 0.0);
}

}  // namespace
