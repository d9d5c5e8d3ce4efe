// Tag addresses of the ODBC client driver, by access method:
//   fixed table       'Table [n].Column'   (record n from 1)
//   dynamic table     'Table.Column' or an internal tag '<INTERNALTAG VAR=MoveNext />'
//   query             'Column [n]'         (row n from 1; not checked, only parsed)
//   stored procedure  a parameter name, or '<INTERNALTAG VAR=Execute />'
// The check writes an accepted address back in its normal form.
#pragma once

#include <string>

#include "platform/mfc/cstring.h"

namespace nx::odbc_common {

enum AccessMethod : int { kFixedTable = 0, kDynamicTable = 1, kQuery = 2, kStoredProcedure = 3 };

inline constexpr const WCHAR* kInternalTagPrefix = u"<INTERNALTAG VAR=";

// What the check needs of a device's settings.
struct AddressRules {
  int accessMethod = 0;
  CString table;
  bool writeAccess = false;
  bool generationPending = false;
};

// drv_IsAddressValid of the driver: a code of the framework's address check.
int CheckAddress(const AddressRules& rules, CString& address, int& dataType, int& access);

// The internal tags of a dynamic table, in the order of their texts.
enum class InternalTag { kNone, kCurrentRecord, kRecordCount, kMoveFirst, kMoveLast, kMoveNext, kMovePrev, kMove };
// The dynamic table's internal tag an address names (double quotes left out, letter case
// ignored); kNone for any other address.
InternalTag InternalTagOf(const std::u16string& address);

// True when the address begins with the internal tag prefix (exact case).
bool IsInternalTagAddress(const WCHAR* address);

// A cell of a result: the column's name and the row's index from 0 (-1 and below: none).
struct CellAddress {
  std::u16string column;
  long long row = 0;
};

// 'Table [n].Column' of a fixed table (as the check wrote it): record n - 1, the column
// after the last '.'; record 0 when there is no '['.
CellAddress ParseTableCell(const std::u16string& address);
// 'Column [n]' of a query: the column before the first '[' without trailing blanks (the
// whole address without one), row n - 1 (0 without a '['). A missing ']' ends the number
// at the end of the text.
CellAddress ParseQueryCell(const std::u16string& address);

}  // namespace nx::odbc_common
