// The conversion table of tag values, run against both value classes (the server's and
// the framework's agree on every cell): each data type a tag can hold, arriving through
// the setter of its own type, stored into a value of each data type.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"
#include "platform/mfc/cstring.h"
#include "platform/text/numbers.h"
#include "platform/win/time.h"

namespace nx::values::testing {

inline constexpr DATATYPE kTagTypes[] = {
    DATATYPE_STRING, DATATYPE_BOOLEAN, DATATYPE_CHAR,   DATATYPE_BYTE, DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_LONG,
    DATATYPE_DWORD,  DATATYPE_FLOAT,   DATATYPE_DOUBLE, DATATYPE_BCD,  DATATYPE_LBCD,  DATATYPE_DATE,
};
inline constexpr int kTagTypeCount = sizeof(kTagTypes) / sizeof(kTagTypes[0]);

// 2023-03-15 18:00:00, the OLE date 45000.75.
inline constexpr ULONGLONG kDateTicks = 133233768000000000ull;

// Stores the source value of `type` through the setter of that type.
template <typename Value>
void StoreSource(Value& value, DATATYPE type) {
  switch (type) {
    case DATATYPE_STRING:
      value.SetString(u"-300.7");
      break;
    case DATATYPE_BOOLEAN:
      value.SetBool(true);
      break;
    case DATATYPE_CHAR:
      value.SetChar(-5);
      break;
    case DATATYPE_BYTE:
      value.SetByte(200);
      break;
    case DATATYPE_SHORT:
      value.SetShort(-1234);
      break;
    case DATATYPE_WORD:
      value.SetWord(65535);
      break;
    case DATATYPE_LONG:
      value.SetLong(-70000);
      break;
    case DATATYPE_DWORD:
      value.SetDWord(4294967295u);
      break;
    case DATATYPE_FLOAT:
      value.SetFloat(300.75f);
      break;
    case DATATYPE_DOUBLE:
      value.SetDouble(-1.9);
      break;
    case DATATYPE_BCD:
      value.SetWord(9999);
      break;
    case DATATYPE_LBCD:
      value.SetDWord(99999999u);
      break;
    case DATATYPE_DATE:
      value.SetFileTime(nx::win::TicksToFileTime(kDateTicks));
      break;
    default:
      FAIL() << "no source for type " << type;
  }
}

// The value's text; reals with ten significant digits so that the cut is visible.
template <typename Value>
std::u16string Describe(const Value& value) {
  if (value.vt == VT_R4 || value.vt == VT_R8 || value.vt == VT_DATE) {
    return nx::text::DoubleToText(value.GetDouble(), 10);
  }
  CString text;
  Value::ValueToText(value, text);
  return static_cast<const WCHAR*>(text);
}

// Rows: the source types of kTagTypes. Columns: the target types of kTagTypes, then an
// empty value, which takes the source's own type.
inline const char16_t* const kExpected[kTagTypeCount][kTagTypeCount + 1] = {
    // String, Boolean, Char, Byte, Short, Word, Long, DWord, Float, Double, BCD, LBCD, Date, (empty)
    {u"-300.7", u"1", u"-44", u"212", u"-300", u"65236", u"-300", u"4294966996", u"-300.7000122", u"-300.7", u"65236",
     u"4294966996", u"-300.7", u"-300.7"},
    {u"1", u"1", u"1", u"1", u"1", u"1", u"1", u"1", u"1", u"1", u"1", u"1", u"1", u"1"},
    {u"-5", u"1", u"-5", u"251", u"-5", u"65531", u"-5", u"4294967291", u"-5", u"-5", u"65531", u"4294967291", u"-5",
     u"-5"},
    {u"200", u"1", u"-56", u"200", u"200", u"200", u"200", u"200", u"200", u"200", u"200", u"200", u"200", u"200"},
    {u"-1234", u"1", u"46", u"46", u"-1234", u"64302", u"-1234", u"4294966062", u"-1234", u"-1234", u"64302",
     u"4294966062", u"-1234", u"-1234"},
    {u"65535", u"1", u"-1", u"255", u"-1", u"65535", u"65535", u"65535", u"65535", u"65535", u"65535", u"65535",
     u"65535", u"65535"},
    {u"-70000", u"1", u"-112", u"144", u"-4464", u"61072", u"-70000", u"4294897296", u"-70000", u"-70000", u"61072",
     u"4294897296", u"-70000", u"-70000"},
    {u"4294967295", u"1", u"-1", u"255", u"-1", u"65535", u"-1", u"4294967295", u"4294967296", u"4294967295", u"65535",
     u"4294967295", u"4294967295", u"4294967295"},
    {u"300.75", u"1", u"44", u"44", u"300", u"300", u"300", u"300", u"300.75", u"300.75", u"300", u"300", u"300.75",
     u"300.75"},
    {u"-1.9", u"1", u"-1", u"255", u"-1", u"65535", u"-1", u"4294967295", u"-1.899999976", u"-1.9", u"65535",
     u"4294967295", u"-1.9", u"-1.9"},
    {u"9999", u"1", u"15", u"15", u"9999", u"9999", u"9999", u"9999", u"9999", u"9999", u"9999", u"9999", u"9999",
     u"9999"},
    {u"99999999", u"1", u"-1", u"255", u"-7937", u"57599", u"99999999", u"99999999", u"100000000", u"99999999",
     u"57599", u"99999999", u"99999999", u"99999999"},
    {u"45000.75", u"1", u"-56", u"200", u"-20536", u"45000", u"45000", u"45000", u"45000.75", u"45000.75", u"45000",
     u"45000", u"45000.75", u"45000.75"},
};

// Runs every cell of the table: the target keeps its type (an empty one takes the
// source's) and holds the expected text.
template <typename Value>
void CheckConversionTable() {
  for (int row = 0; row < kTagTypeCount; ++row) {
    const DATATYPE source = kTagTypes[row];
    for (int column = 0; column <= kTagTypeCount; ++column) {
      const bool toEmpty = column == kTagTypeCount;
      const DATATYPE target = toEmpty ? source : kTagTypes[column];
      Value value;
      if (!toEmpty) value.vt = DataTypeToVarType(target);
      StoreSource(value, source);
      SCOPED_TRACE(::testing::Message() << "source type " << static_cast<int>(source) << " into type "
                                        << static_cast<int>(target) << (toEmpty ? " (an empty value)" : ""));
      EXPECT_EQ(value.vt, DataTypeToVarType(target));
      EXPECT_EQ(Describe(value), kExpected[row][column]);
    }
  }
}

}  // namespace nx::values::testing
