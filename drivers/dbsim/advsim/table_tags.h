// The tags generated for a device of the advanced simulator: one read-only tag per column
// of its table that can become a tag ('Table.Column', named with every character that is
// neither a letter nor a digit as '_', typed by the column's SQL type), then the "MoveTo"
// internal tag (Long, read/write) when there was at least one column.
#pragma once

#include <string>

#include "common/contract/tag_database_container.h"
#include "common/odbc/connect_string.h"

namespace nx::advsim {

inline constexpr const char16_t* kMoveToName = u"MoveTo";

// False (the container may hold some column tags then) when the login or the table is
// empty, the table has no such column, or the data source cannot be read.
bool GenerateTableTags(const nx::odbc::Login& login, const std::u16string& table, bool mySql,
                       CTagDatabaseContainer& container);

}  // namespace nx::advsim
