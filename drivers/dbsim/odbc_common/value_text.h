// Column text to tag values and tag values to column text: every column is read and
// written as text, and the data source converts to and from the column's type.
#pragma once

#include <string>

#include "platform/mfc/cstring.h"

class CScanTag;

namespace nx::odbc_common {

// The OLE date of a column's text, by its length: 10 'YYYY-MM-DD'; 19 or 23
// 'YYYY-MM-DD HH:MM:SS[.fff]'; 8 or 12 'HH:MM:SS[.fff]' on 1899-12-30; any other length
// 1899-12-30 00:00:00. Fields that are not digits count as 0; fractions are dropped.
double ColumnTextToDate(const std::u16string& text);

// The text a write of the record's write value sends: the value's text form, with a
// date's 'T' replaced by a blank ('YYYY-MM-DD HH:MM:SS.fff').
CString WriteText(const CScanTag& record);

}  // namespace nx::odbc_common
