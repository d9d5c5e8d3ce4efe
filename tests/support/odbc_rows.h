// The rows of a query through the ODBC layer, every column as text ("NULL" for nulls).
#pragma once

#include <string>
#include <vector>

#include "common/odbc/connection.h"

namespace nx::test {

using OdbcRows = std::vector<std::vector<std::u16string>>;

// Empty when the query fails (the test is told why).
OdbcRows QueryRows(nx::odbc::Connection& connection, const std::u16string& sql);

}  // namespace nx::test
