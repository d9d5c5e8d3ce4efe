/*
 * Converts between column text and tag values by character position: the length of the text picks
 * the layout, and the separators are skipped without being checked. Writing goes the other way
 * through the value's own text form.
 */
#include "drivers/dbsim/odbc_common/value_text.h"

#include "common/values/datatype.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/win/time.h"

namespace nx::odbc_common {
namespace {

// A field as _wtoi reads it: leading digits, 0 when there are none.
WORD Field(const std::u16string& text, size_t first, size_t count) {
  // At most four digits are asked for, so the largest result, 9999, fits a WORD.
  WORD value = 0;
  for (size_t i = first; i < first + count && i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    value = static_cast<WORD>(value * 10 + (text[i] - u'0'));
  return value;
}

}  // namespace

double ColumnTextToDate(const std::u16string& text) {
  SYSTEMTIME time{};
  // 1899-12-30 is day 0 of an OLE date, so text with only a time gives a plain fraction:
  // '06:00:00' becomes 0.25.
  time.wYear = 1899;
  time.wMonth = 12;
  time.wDay = 30;
  switch (text.size()) {
    case 19:
    case 23:
      time.wHour = Field(text, 11, 2);
      time.wMinute = Field(text, 14, 2);
      time.wSecond = Field(text, 17, 2);
      [[fallthrough]];
    case 10:
      time.wYear = Field(text, 0, 4);
      time.wMonth = Field(text, 5, 2);
      time.wDay = Field(text, 8, 2);
      break;
    case 8:
    case 12:
      time.wHour = Field(text, 0, 2);
      time.wMinute = Field(text, 3, 2);
      time.wSecond = Field(text, 6, 2);
      break;
    default:
      break;
  }
  DATE date = 0;
  // A date that the conversion rejects gives 0, which callers cannot tell from 1899-12-30
  // 00:00:00.
  if (!SystemTimeToVariantTime(&time, &date)) return 0;
  return date;
}

CString WriteText(const CScanTag& record) {
  CString text;
  CVariantValue::ValueToText(record.writeValue, text);
  if (record.dataType == DATATYPE_DATE) text.Replace(u'T', u' ');
  return text;
}

}  // namespace nx::odbc_common
