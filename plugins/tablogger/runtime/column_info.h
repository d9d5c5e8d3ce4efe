// Helpers beside the database layer that the configuration pages use: the column list of a
// log group's table, column names made from item IDs, the names of the server's data types
// by VARIANT type, and the texts of trigger conditions.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/com/vartype.h"
#include "plugins/tablogger/config/config_records.h"

namespace nx::tablogger {

// The columns of the group's table, appended to the three lists: for a generated table its
// columns as the data map names them (defaults for empty headers), otherwise the columns
// the data source reports for the table. False (with the reason for a missing table name)
// when they cannot be given.
bool BuildTableColumnInfo(const CConfigLogGroup* group, std::vector<CString>& names, std::vector<int16_t>& types,
                          std::vector<int16_t>& lengths, CString& error);

// Removes every blank, then makes each character that is not a letter or digit a '_'.
void MakeColumnName(CString& name);

// "Short", "StringArray" and the others by VARIANT type; "<<Unknown Type>>" for the rest.
const WCHAR* DataTypeName(VARTYPE type);

// The text of a trigger condition, in one buffer shared by every call (the user interface
// thread's): another call overwrites it, and an unknown code leaves it as it was.
const CString& ConditionText(int32_t condition);

}  // namespace nx::tablogger
