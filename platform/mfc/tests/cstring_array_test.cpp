/*
 * Exercises CStringArray through its return values, its joined contents and the exceptions for
 * indexes outside it.
 */
#include "platform/mfc/cstring_array.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

std::u16string Text(const CString& s) { return std::u16string(static_cast<const WCHAR*>(s)); }

// The bar after each element makes empty strings visible, so two empty strings and an x read as
// ||x|.
std::u16string Joined(const CStringArray& a) {
  std::u16string all;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) all += Text(a[i]) + u"|";
  return all;
}

TEST(MfcCStringArray, AddSetAndRemove) {
  CStringArray a;
  EXPECT_EQ(a.GetSize(), 0);
  EXPECT_EQ(a.Add(u"a"), 0);
  EXPECT_EQ(a.Add(u"b"), 1);
  EXPECT_EQ(a.Add(u"c"), 2);
  EXPECT_EQ(a.GetCount(), 3);
  EXPECT_EQ(Text(a.GetAt(1)), u"b");
  a.SetAt(1, u"B");
  a[2] += u"!";
  EXPECT_EQ(Joined(a), u"a|B|c!|");
  a.RemoveAt(0);
  EXPECT_EQ(Joined(a), u"B|c!|");
  a.Add(u"d");
  a.RemoveAt(0, 2);
  EXPECT_EQ(Joined(a), u"d|");
  a.RemoveAll();
  EXPECT_EQ(a.GetSize(), 0);
}

TEST(MfcCStringArray, InsertAtGrowsPastTheEnd) {
  CStringArray a;
  a.Add(u"a");
  a.Add(u"d");
  a.InsertAt(1, u"b");
  a.InsertAt(2, u"c");
  EXPECT_EQ(Joined(a), u"a|b|c|d|");
  a.InsertAt(0, u"-", 2);
  EXPECT_EQ(Joined(a), u"-|-|a|b|c|d|");
  CStringArray b;
  // Index 2 in an empty array first adds two empty strings, then puts x behind them.
  b.InsertAt(2, u"x");
  EXPECT_EQ(Joined(b), u"||x|");
}

TEST(MfcCStringArray, IndexesOutsideThrow) {
  CStringArray a;
  a.Add(u"a");
  // A const reference selects the const operator[], which goes through GetAt.
  const CStringArray& constant = a;
  EXPECT_THROW(a.GetAt(1), std::out_of_range);
  EXPECT_THROW(a.GetAt(-1), std::out_of_range);
  EXPECT_THROW(a[1], std::out_of_range);
  EXPECT_THROW(constant[5], std::out_of_range);
  EXPECT_THROW(a.SetAt(1, u"x"), std::out_of_range);
  // Index 0 exists, but two elements from there exceed a size of 1.
  EXPECT_THROW(a.RemoveAt(0, 2), std::out_of_range);
  EXPECT_THROW(a.RemoveAt(-1), std::out_of_range);
  EXPECT_THROW(a.InsertAt(-1, u"x"), std::out_of_range);
  // The calls that threw left the single element as it was.
  EXPECT_EQ(Joined(a), u"a|");
}

}  // namespace
