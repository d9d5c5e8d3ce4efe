// What the pages ask of the driver manager before a device exists: the data sources it
// lists, and which access methods a data source offers.
#pragma once

#include <vector>

#include "common/odbc/connect_string.h"
#include "platform/mfc/cstring.h"

namespace odbc {

// The names of the data sources; false when there is none.
bool ListDataSources(std::vector<CString>& names);

// Tables are always offered; stored procedures when the data source says it has them.
// False, with the reason in `error`, when the login names no data source or the data source
// cannot be asked (nothing is offered then when it names none).
bool GetAccessMethods(const nx::odbc::Login& login, bool& tables, bool& procedures, CString& error);

}  // namespace odbc
