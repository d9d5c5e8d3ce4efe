// What a log group does with its table besides writing rows: the check of its configuration
// against the limits of its database kind, the automatic creation of the table, and the
// validation of the table against the group's column aliases, which resolves each alias to
// the column's position, type and length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/tablogger/config/config_records.h"
#include "plugins/tablogger/runtime/log_database.h"

namespace nx::tablogger {

// False (reported with 50262 or 50266) when the kind's limits refuse the group.
bool CheckConfiguration(const CConfigLogGroup& group, E_DBMSKIND kind);

// Creates the group's table unless the mode finds it usable; the group's table name becomes
// the name tried last. Failures are reported once (flag kReportedCreateFailure).
bool AutoCreateTable(CConfigLogGroup& group, CLogDatabase& database, uint32_t& reportFlags);

// Resolves every alias with a column header against the table's columns, whose names it
// gives in `columns` by ordinal; false with the reason when a column is missing.
bool ValidateTable(CConfigLogGroup& group, CLogDatabase& database, std::vector<std::u16string>& columns,
                   CString& reason);

}  // namespace nx::tablogger
